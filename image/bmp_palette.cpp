/*
 * Converts the stored colour table, fetched in one read, into Bitmap words.
 */
#include "image/bmp_palette.h"

#include "image/bitmap.h"

namespace image {

BmpPalette ReadBmpPalette(BmpSource& source, const BmpInfo& info) {
    BmpPalette palette{};
    if (info.colorTableEntries == 0) {
        return palette;
    }
    const auto entrySize = static_cast<std::size_t>(info.colorTableEntrySize);
    const auto table = source.read(info.colorTableOffset,
                                   static_cast<std::size_t>(info.colorTableEntries) * entrySize);
    for (std::size_t i = 0; i < static_cast<std::size_t>(info.colorTableEntries); ++i) {
        const std::uint8_t* entry = table.data() + i * entrySize;
        // Entries are stored blue, green, red, and red goes lowest in the word: bytes 10 20 30
        // (hex) give 0x102030 plus OpaqueBits. A fourth byte is ignored.
        palette[i] = static_cast<std::uint32_t>(entry[2]) |
                     (static_cast<std::uint32_t>(entry[1]) << 8) |
                     (static_cast<std::uint32_t>(entry[0]) << 16) | Bitmap::OpaqueBits;
    }
    return palette;
}

} // namespace image
