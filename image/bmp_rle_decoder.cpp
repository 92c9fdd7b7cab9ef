#include "image/bmp_rle_decoder.h"

#include "util/byte_reader.h"

#include <algorithm>

namespace image {

namespace {

enum : std::uint8_t { EndOfLine = 0, EndOfBitmap = 1, Delta = 2 };

std::uint32_t* StoredRow(Bitmap& bitmap, const BmpInfo& info, int stored) {
    return bitmap.mutableRow(info.pictureRow(stored));
}

} // namespace

void DecodeBmpRle(std::span<const std::uint8_t> bytes, const BmpInfo& info,
                  const BmpPalette& palette, Bitmap& bitmap) {
    const int width = info.width;
    const bool fourBits = info.compression == BmpCompression::Rle4;
    for (int y = 0; y < info.height; ++y) {
        std::uint32_t* row = bitmap.mutableRow(y);
        std::fill(row, row + width, palette[0]);
    }

    util::ByteReader reader(bytes);
    reader.seek(info.pixelOffset);
    // x never passes width: whatever lies beyond is clipped, and later pixels of the row with it.
    int x = 0;
    int stored = 0;
    std::uint32_t* row = StoredRow(bitmap, info, stored);
    for (;;) {
        const int count = reader.readU8();
        const std::uint8_t code = reader.readU8();
        if (count > 0) {
            const int end = std::min(width, x + count);
            if (fourBits) {
                const std::uint32_t colors[2] = {palette[code >> 4], palette[code & 0x0F]};
                for (int i = 0; x < end; ++i, ++x) {
                    row[x] = colors[i & 1];
                }
            } else {
                std::fill(row + x, row + end, palette[code]);
            }
            x = end;
            continue;
        }
        switch (code) {
        case EndOfLine:
            x = 0;
            if (++stored >= info.height) {
                return;
            }
            row = StoredRow(bitmap, info, stored);
            break;
        case EndOfBitmap:
            return;
        case Delta: {
            const int right = reader.readU8();
            const int up = reader.readU8();
            x = std::min(width, x + right);
            if (up > 0) {
                stored += up;
                if (stored >= info.height) {
                    return;
                }
                row = StoredRow(bitmap, info, stored);
            }
            break;
        }
        default: {
            // Absolute mode: `code` pixels stored as they are, padded to a 16-bit boundary.
            const int pixels = code;
            const auto data =
                reader.readBytes(static_cast<std::size_t>(fourBits ? (pixels + 1) / 2 : pixels));
            if (data.size() % 2 != 0) {
                reader.skip(1);
            }
            const int shown = std::min(pixels, width - x);
            for (int i = 0; i < shown; ++i) {
                const std::uint8_t index =
                    fourBits ? (i % 2 == 0 ? data[i / 2] >> 4 : data[i / 2] & 0x0F) : data[i];
                row[x + i] = palette[index];
            }
            x += shown;
            break;
        }
        }
    }
}

} // namespace image
