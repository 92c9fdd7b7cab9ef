/*
 * Draws a map from either a browser file or bytes already in memory, by giving the drawing code a
 * callback that opens a fresh stream at the document's start on each call, so that it can read the
 * document twice.
 */
#include "web/glue/map_file.h"

#include "mapgen/map_tile_reader.h"
#include "web/glue/blob_byte_stream.h"
#include "web/glue/js_bytes.h"

#include <stdexcept>
#include <vector>

namespace web {

using emscripten::val;

mapgen::MapPicture DrawMapFile(const val& file, const std::string& name,
                               const mapgen::ColorItemTable& table, const mapgen::MapView& view) {
    // The bytes that a page without file reading in its worker hands over are copied in once.
    const bool inMemory = file.instanceof (val::global("Uint8Array"));
    // For a File or Blob this stays empty and the callback reads the file itself.
    const std::vector<std::uint8_t> bytes = inMemory ? BytesOf(file) : std::vector<std::uint8_t>();
    const mapgen::MapDocumentReader read = [&](const auto& use) {
        if (inMemory) {
            image::MemoryByteStream stream(bytes);
            use(stream);
            return;
        }
        BlobByteStream stream(file);
        use(stream);
    };
    try {
        return mapgen::DrawMapDocument(read, table, view);
    } catch (const mapgen::MapReadError& e) {
        throw std::runtime_error(mapgen::MapReadFailureText("\"" + name + "\"", e));
    }
}

} // namespace web
