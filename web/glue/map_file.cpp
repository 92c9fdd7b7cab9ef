#include "web/glue/map_file.h"

#include "mapgen/map_tile_reader.h"
#include "web/glue/blob_byte_stream.h"
#include "web/glue/js_bytes.h"

#include <stdexcept>
#include <vector>

namespace web {

using emscripten::val;

namespace {

// Runs `use` on a stream from the start of `file`.
template <typename Use> auto FromStart(const val& file, const std::string& name, const Use& use) {
    try {
        if (file.instanceof (val::global("Uint8Array"))) {
            const std::vector<std::uint8_t> bytes = BytesOf(file);
            image::MemoryByteStream stream(bytes);
            return use(stream);
        }
        BlobByteStream stream(file);
        return use(stream);
    } catch (const mapgen::MapReadError& e) {
        throw std::runtime_error(mapgen::MapReadFailureText("\"" + name + "\"", e));
    }
}

} // namespace

mapgen::MapPicture DrawMapFile(const val& file, const std::string& name,
                               const mapgen::ColorItemTable& table, const mapgen::MapView& view) {
    const mapgen::MapExtent extent = FromStart(
        file, name, [&](image::ByteStream& stream) { return mapgen::FindMapExtent(stream, view); });
    return FromStart(file, name, [&](image::ByteStream& stream) {
        return mapgen::DrawMap(stream, table, view, extent.width, extent.height);
    });
}

} // namespace web
