#include "image/bmp_decoder.h"

#include "image/bmp_error.h"
#include "image/bmp_info.h"
#include "image/bmp_palette.h"
#include "image/bmp_rle_decoder.h"
#include "image/channel_mask.h"
#include "util/byte_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace image {

namespace {

// The most memory a decoded picture may take; larger ones fail before anything is allocated.
constexpr std::uint64_t MaxPixelBytes = std::uint64_t{1} << 30;
constexpr std::uint32_t Opaque = Bitmap::OpaqueBits;

Bitmap AllocatePicture(const BmpInfo& info) {
    try {
        return Bitmap(info.width, info.height);
    } catch (const std::bad_alloc&) {
        throw BmpError(BmpError::Kind::OutOfMemory);
    }
}

static_assert(std::endian::native == std::endian::little, "pixels are read as host words");

std::uint32_t LoadLittleEndian32(const std::uint8_t* p) {
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// B, G, R bytes (and whatever follows) as a Bitmap word.
std::uint32_t WordFromBgr(std::uint32_t bgrx) {
    return (__builtin_bswap32(bgrx) >> 8) | Opaque;
}

// The uncompressed pixel rows, from the file header's offset; the last row may lack its padding.
std::span<const std::uint8_t> UncompressedPixels(std::span<const std::uint8_t> bytes,
                                                 const BmpInfo& info) {
    const std::uint64_t rowBits =
        static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.bitsPerPixel);
    const std::uint64_t lastRow = (rowBits + 7) / 8;
    const std::uint64_t needed =
        info.rowStride() * static_cast<std::uint64_t>(info.height - 1) + lastRow;
    if (info.pixelOffset > bytes.size() || bytes.size() - info.pixelOffset < needed) {
        throw BmpError(BmpError::Kind::Truncated);
    }
    return bytes.subspan(info.pixelOffset, static_cast<std::size_t>(needed));
}

// Calls decodeRow(source row, picture row) for every stored row, in the order they are stored.
template <typename DecodeRow>
void ForEachRow(std::span<const std::uint8_t> pixels, const BmpInfo& info, Bitmap& bitmap,
                DecodeRow decodeRow) {
    const std::size_t stride = static_cast<std::size_t>(info.rowStride());
    const std::uint8_t* source = pixels.data();
    for (int stored = 0; stored < info.height; ++stored, source += stride) {
        decodeRow(source, bitmap.mutableRow(info.topDown ? stored : info.height - 1 - stored));
    }
}

void DecodeIndexed(std::span<const std::uint8_t> pixels, const BmpInfo& info,
                   const BmpPalette& palette, Bitmap& bitmap) {
    const int width = info.width;
    switch (info.bitsPerPixel) {
    case 1:
        ForEachRow(pixels, info, bitmap, [&](const std::uint8_t* source, std::uint32_t* row) {
            int x = 0;
            for (; x + 8 <= width; x += 8) {
                const unsigned byte = *source++;
                for (int bit = 0; bit < 8; ++bit) {
                    row[x + bit] = palette[(byte >> (7 - bit)) & 1];
                }
            }
            for (int bit = 0; x < width; ++x, ++bit) {
                row[x] = palette[(*source >> (7 - bit)) & 1];
            }
        });
        break;
    case 4:
        ForEachRow(pixels, info, bitmap, [&](const std::uint8_t* source, std::uint32_t* row) {
            int x = 0;
            for (; x + 2 <= width; x += 2) {
                const unsigned byte = *source++;
                row[x] = palette[byte >> 4];
                row[x + 1] = palette[byte & 0x0F];
            }
            if (x < width) {
                row[x] = palette[*source >> 4];
            }
        });
        break;
    default:
        ForEachRow(pixels, info, bitmap, [&](const std::uint8_t* source, std::uint32_t* row) {
            for (int x = 0; x < width; ++x) {
                row[x] = palette[source[x]];
            }
        });
        break;
    }
}

void DecodeBgr(std::span<const std::uint8_t> pixels, const BmpInfo& info, Bitmap& bitmap) {
    const int width = info.width;
    ForEachRow(pixels, info, bitmap, [&](const std::uint8_t* source, std::uint32_t* row) {
        // Four-byte loads need one byte past the pixel; the last pixel may be the last byte.
        const int loaded = width - 1;
        for (int x = 0; x < loaded; ++x) {
            row[x] = WordFromBgr(LoadLittleEndian32(source + 3 * x));
        }
        const std::uint8_t* last = source + 3 * loaded;
        row[loaded] = static_cast<std::uint32_t>(last[2]) |
                      (static_cast<std::uint32_t>(last[1]) << 8) |
                      (static_cast<std::uint32_t>(last[0]) << 16) | Opaque;
    });
}

void DecodeBitfields16(std::span<const std::uint8_t> pixels, const BmpInfo& info, Bitmap& bitmap) {
    const int width = info.width;
    const ChannelMask red(info.redMask);
    const ChannelMask green(info.greenMask);
    const ChannelMask blue(info.blueMask);
    ForEachRow(pixels, info, bitmap, [&](const std::uint8_t* source, std::uint32_t* row) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = source[2 * x] | (source[2 * x + 1] << 8);
            row[x] = red.value(pixel) | (green.value(pixel) << 8) |
                     (static_cast<std::uint32_t>(blue.value(pixel)) << 16) | Opaque;
        }
    });
}

void DecodeBitfields32(std::span<const std::uint8_t> pixels, const BmpInfo& info, Bitmap& bitmap) {
    const int width = info.width;
    const ChannelMask red(info.redMask);
    const ChannelMask green(info.greenMask);
    const ChannelMask blue(info.blueMask);
    if (red.bits() == 8 && green.bits() == 8 && blue.bits() == 8) {
        // Byte-wide channels need no scaling, only moving.
        const int redShift = red.shift();
        const int greenShift = green.shift();
        const int blueShift = blue.shift();
        ForEachRow(pixels, info, bitmap, [&](const std::uint8_t* source, std::uint32_t* row) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t pixel = LoadLittleEndian32(source + 4 * x);
                row[x] = ((pixel >> redShift) & 0xFF) | (((pixel >> greenShift) & 0xFF) << 8) |
                         (((pixel >> blueShift) & 0xFF) << 16) | Opaque;
            }
        });
        return;
    }
    ForEachRow(pixels, info, bitmap, [&](const std::uint8_t* source, std::uint32_t* row) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = LoadLittleEndian32(source + 4 * x);
            row[x] = red.value(pixel) | (green.value(pixel) << 8) |
                     (static_cast<std::uint32_t>(blue.value(pixel)) << 16) | Opaque;
        }
    });
}

// Decoders write the 0 of a palette index past the colour table as it is; one look at the
// finished picture finds it.
void CheckEveryPixelNamesAColor(const Bitmap& bitmap) {
    const std::uint32_t* bits = bitmap.constBits();
    const std::size_t count =
        static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.height());
    std::uint32_t all = Opaque;
    for (std::size_t i = 0; i < count; ++i) {
        all &= bits[i];
    }
    if ((all & Opaque) != Opaque) {
        throw BmpError(BmpError::Kind::Bad);
    }
}

Bitmap Decode(std::span<const std::uint8_t> bytes, const BmpInfo& info) {
    if (static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.height) *
            sizeof(std::uint32_t) >
        MaxPixelBytes) {
        throw BmpError(BmpError::Kind::OutOfMemory);
    }
    const BmpPalette palette = ReadBmpPalette(bytes, info);
    Bitmap bitmap;
    if (info.compression == BmpCompression::Rle8 || info.compression == BmpCompression::Rle4) {
        bitmap = AllocatePicture(info);
        DecodeBmpRle(bytes, info, palette, bitmap);
    } else {
        const auto pixels = UncompressedPixels(bytes, info);
        bitmap = AllocatePicture(info);
        switch (info.bitsPerPixel) {
        case 16:
            DecodeBitfields16(pixels, info, bitmap);
            break;
        case 24:
            DecodeBgr(pixels, info, bitmap);
            break;
        case 32:
            DecodeBitfields32(pixels, info, bitmap);
            break;
        default:
            DecodeIndexed(pixels, info, palette, bitmap);
            break;
        }
    }
    if (info.bitsPerPixel <= 8 && info.colorTableEntries < (1 << info.bitsPerPixel)) {
        CheckEveryPixelNamesAColor(bitmap);
    }
    return bitmap;
}

} // namespace

Bitmap DecodeBmp(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return {};
    }
    const BmpInfo info = ReadBmpInfo(bytes);
    try {
        return Decode(bytes, info);
    } catch (const util::ByteReader::OutOfData&) {
        throw BmpError(BmpError::Kind::Truncated);
    }
}

} // namespace image
