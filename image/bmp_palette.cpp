#include "image/bmp_palette.h"

#include "image/bitmap.h"
#include "util/byte_reader.h"

namespace image {

BmpPalette ReadBmpPalette(std::span<const std::uint8_t> bytes, const BmpInfo& info) {
    BmpPalette palette{};
    util::ByteReader reader(bytes);
    reader.seek(info.colorTableOffset);
    for (int i = 0; i < info.colorTableEntries; ++i) {
        const auto entry = reader.readBytes(static_cast<std::size_t>(info.colorTableEntrySize));
        palette[static_cast<std::size_t>(i)] =
            static_cast<std::uint32_t>(entry[2]) | (static_cast<std::uint32_t>(entry[1]) << 8) |
            (static_cast<std::uint32_t>(entry[0]) << 16) | Bitmap::OpaqueBits;
    }
    return palette;
}

} // namespace image
