#include "image/bmp_decoder.h"

#include "image/bmp_error.h"
#include "image/bmp_head.h"
#include "image/bmp_info.h"
#include "image/bmp_palette.h"
#include "image/bmp_rle_decoder.h"
#include "image/channel_mask.h"
#include "image/growing_pixels.h"
#include "image/memory_bmp_source.h"
#include "util/file_io.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <new>

namespace image {

namespace {

constexpr std::uint32_t Opaque = Bitmap::OpaqueBits;
// Uncompressed rows are decoded in bands of about this many bytes of the file.
constexpr std::uint64_t BandBytes = 1 << 20;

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

// The bytes of uncompressed pixel rows from the file header's offset; the last row may lack its
// padding.
std::uint64_t UncompressedPixelBytes(const BmpInfo& info) {
    const std::uint64_t rowBits =
        static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.bitsPerPixel);
    const std::uint64_t lastRow = (rowBits + 7) / 8;
    return info.rowStride() * static_cast<std::uint64_t>(info.height - 1) + lastRow;
}

// Stored rows [first, first + count) of uncompressed pixels; `bytes` starts at the first of them.
struct RowBand {
    std::span<const std::uint8_t> bytes;
    int first = 0;
    int count = 0;
};

// Where decoded rows go: the words of stored row `stored`, asked for in the order rows are stored
// and filled before the next is asked for.
using RowTarget = std::function<std::uint32_t*(int stored)>;

// Calls decodeRow(source row, picture row) for every row of the band, in the order they are stored.
template <typename DecodeRow>
void ForEachRow(const RowBand& band, const BmpInfo& info, const RowTarget& rows,
                DecodeRow decodeRow) {
    const std::size_t stride = static_cast<std::size_t>(info.rowStride());
    const std::uint8_t* source = band.bytes.data();
    for (int stored = band.first; stored < band.first + band.count; ++stored, source += stride) {
        decodeRow(source, rows(stored));
    }
}

void DecodeIndexed(const RowBand& band, const BmpInfo& info, const BmpPalette& palette,
                   const RowTarget& rows) {
    const int width = info.width;
    switch (info.bitsPerPixel) {
    case 1:
        ForEachRow(band, info, rows, [&](const std::uint8_t* source, std::uint32_t* row) {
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
        ForEachRow(band, info, rows, [&](const std::uint8_t* source, std::uint32_t* row) {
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
        ForEachRow(band, info, rows, [&](const std::uint8_t* source, std::uint32_t* row) {
            for (int x = 0; x < width; ++x) {
                row[x] = palette[source[x]];
            }
        });
        break;
    }
}

void DecodeBgr(const RowBand& band, const BmpInfo& info, const RowTarget& rows) {
    const int width = info.width;
    ForEachRow(band, info, rows, [&](const std::uint8_t* source, std::uint32_t* row) {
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

template <int Bytes> std::uint32_t LoadPixel(const std::uint8_t* bytes) {
    if constexpr (Bytes == 2) {
        return static_cast<std::uint32_t>(bytes[0] | (bytes[1] << 8));
    } else {
        return LoadLittleEndian32(bytes);
    }
}

// The top byte of a pixel's word: opaque, or 0 where the alpha mask is given and the pixel's alpha
// is 0.
template <bool Alpha> std::uint32_t TopBits(std::uint32_t pixel, std::uint32_t alphaMask) {
    if constexpr (Alpha) {
        return (pixel & alphaMask) != 0 ? Opaque : 0;
    } else {
        return Opaque;
    }
}

// Pixels of `Bytes` bytes whose channels the masks pick out and scale to eight bits.
template <int Bytes, bool Alpha>
void DecodeMasked(const RowBand& band, const BmpInfo& info, const RowTarget& rows) {
    const int width = info.width;
    const ChannelMask red(info.redMask);
    const ChannelMask green(info.greenMask);
    const ChannelMask blue(info.blueMask);
    const std::uint32_t alphaMask = info.alphaMask;
    ForEachRow(band, info, rows, [&](const std::uint8_t* source, std::uint32_t* row) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = LoadPixel<Bytes>(source + Bytes * x);
            row[x] = red.value(pixel) | (green.value(pixel) << 8) |
                     (static_cast<std::uint32_t>(blue.value(pixel)) << 16) |
                     TopBits<Alpha>(pixel, alphaMask);
        }
    });
}

template <bool Alpha>
void DecodeBitfields32(const RowBand& band, const BmpInfo& info, const RowTarget& rows) {
    const ChannelMask red(info.redMask);
    const ChannelMask green(info.greenMask);
    const ChannelMask blue(info.blueMask);
    if (red.bits() != 8 || green.bits() != 8 || blue.bits() != 8) {
        DecodeMasked<4, Alpha>(band, info, rows);
        return;
    }
    // Byte-wide channels need no scaling, only moving.
    const int width = info.width;
    const int redShift = red.shift();
    const int greenShift = green.shift();
    const int blueShift = blue.shift();
    const std::uint32_t alphaMask = info.alphaMask;
    ForEachRow(band, info, rows, [&](const std::uint8_t* source, std::uint32_t* row) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = LoadLittleEndian32(source + 4 * x);
            row[x] = ((pixel >> redShift) & 0xFF) | (((pixel >> greenShift) & 0xFF) << 8) |
                     (((pixel >> blueShift) & 0xFF) << 16) | TopBits<Alpha>(pixel, alphaMask);
        }
    });
}

// A picture whose alpha channel is 0 everywhere was written by a program that leaves the channel
// unset and is meant to be opaque.
void OpaqueWhenNoPixelIs(Bitmap& bitmap) {
    const std::uint32_t* bits = bitmap.constBits();
    const std::size_t count =
        static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.height());
    std::uint32_t any = 0;
    for (std::size_t i = 0; i < count; ++i) {
        any |= bits[i];
    }
    if ((any & Opaque) != 0) {
        return;
    }
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint32_t* row = bitmap.mutableRow(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            row[x] |= Opaque;
        }
    }
}

// Decoders write the 0 of a palette index past the colour table as it is; one look at the
// finished picture finds it.
void CheckEveryPixelNamesAColor(const Bitmap& bitmap) {
    if (bitmap.hasTransparentPixels()) {
        throw BmpError(BmpError::Kind::Bad);
    }
}

void DecodeRows(const RowBand& band, const BmpInfo& info, const BmpPalette& palette,
                const RowTarget& rows) {
    const bool alpha = info.alphaMask != 0;
    switch (info.bitsPerPixel) {
    case 16:
        alpha ? DecodeMasked<2, true>(band, info, rows) : DecodeMasked<2, false>(band, info, rows);
        break;
    case 24:
        DecodeBgr(band, info, rows);
        break;
    case 32:
        alpha ? DecodeBitfields32<true>(band, info, rows)
              : DecodeBitfields32<false>(band, info, rows);
        break;
    default:
        DecodeIndexed(band, info, palette, rows);
        break;
    }
}

// The rows of a band, and the bytes of the `count` rows from stored row `first`: whole strides,
// but the last row of the picture may lack its padding.
int BandRows(const BmpInfo& info) {
    return static_cast<int>(std::clamp<std::uint64_t>(BandBytes / info.rowStride(), 1,
                                                      static_cast<std::uint64_t>(info.height)));
}
std::uint64_t BandLength(const BmpInfo& info, int first, int count) {
    const std::uint64_t start = static_cast<std::uint64_t>(first) * info.rowStride();
    return std::min(static_cast<std::uint64_t>(count) * info.rowStride(),
                    UncompressedPixelBytes(info) - start);
}

// Uncompressed rows are read a band at a time, so that a file need not be held whole.
Bitmap DecodeUncompressed(BmpSource& source, const BmpInfo& info, const BmpPalette& palette) {
    const std::uint64_t pixelBytes = UncompressedPixelBytes(info);
    if (info.pixelOffset > source.size() || source.size() - info.pixelOffset < pixelBytes) {
        throw BmpError(BmpError::Kind::Truncated);
    }
    // Every pixel is written below, so the picture's memory starts unset rather than black.
    Bitmap bitmap(info.width, info.height,
                  Bitmap::Pixels(static_cast<std::size_t>(info.width) *
                                 static_cast<std::size_t>(info.height)));
    const RowTarget rows = [&](int stored) { return bitmap.mutableRow(info.pictureRow(stored)); };
    const int bandRows = BandRows(info);
    for (int first = 0; first < info.height; first += bandRows) {
        const int count = std::min(bandRows, info.height - first);
        const std::uint64_t start = static_cast<std::uint64_t>(first) * info.rowStride();
        const RowBand band{source.read(info.pixelOffset + start,
                                       static_cast<std::size_t>(BandLength(info, first, count))),
                           first, count};
        DecodeRows(band, info, palette, rows);
    }
    return bitmap;
}

// What every uncompressed picture goes through once its pixels are all decoded.
void FinishUncompressed(Bitmap& bitmap, const BmpInfo& info) {
    if (info.bitsPerPixel <= 8 && info.colorTableEntries < (1 << info.bitsPerPixel)) {
        CheckEveryPixelNamesAColor(bitmap);
    }
    if (info.alphaMask != 0) {
        OpaqueWhenNoPixelIs(bitmap);
    }
}

Bitmap Decode(BmpSource& source, Transparency transparency) {
    BmpInfo info = ReadBmpHead(source);
    if (transparency == Transparency::Ignore) {
        info.alphaMask = 0;
    }
    const BmpPalette palette = ReadBmpPalette(source, info);
    if (Bitmap::ExceedsPixelLimit(info.width, info.height)) {
        throw BmpError(BmpError::Kind::OutOfMemory);
    }
    if (info.compression == BmpCompression::Rle8 || info.compression == BmpCompression::Rle4) {
        return DecodeBmpRle(source, info, palette);
    }
    Bitmap bitmap = DecodeUncompressed(source, info, palette);
    FinishUncompressed(bitmap, info);
    return bitmap;
}

} // namespace

Bitmap DecodeBmp(BmpSource& source, Transparency transparency) {
    if (source.size() == 0) {
        return {};
    }
    try {
        return Decode(source, transparency);
    } catch (const std::bad_alloc&) {
        throw BmpError(BmpError::Kind::OutOfMemory);
    }
}

Bitmap DecodeBmp(std::span<const std::uint8_t> bytes, Transparency transparency) {
    MemoryBmpSource source(bytes);
    return DecodeBmp(source, transparency);
}

Bitmap DecodeBmpRows(std::span<const std::uint8_t> start, ByteStream& rest,
                     Transparency transparency) {
    BmpInfo info = ReadBmpInfo(start);
    if (transparency == Transparency::Ignore) {
        info.alphaMask = 0;
    }
    MemoryBmpSource table(start);
    const BmpPalette palette = ReadBmpPalette(table, info);
    if (Bitmap::ExceedsPixelLimit(info.width, info.height)) {
        throw BmpError(BmpError::Kind::OutOfMemory);
    }
    try {
        // The pixel bytes that `start` holds come first, then those of `rest`.
        std::span<const std::uint8_t> ahead =
            start.subspan(std::min<std::size_t>(start.size(), info.pixelOffset));
        const auto take = [&](std::uint8_t* into, std::size_t count) {
            const std::size_t held = std::min(count, ahead.size());
            std::copy_n(ahead.begin(), held, into);
            ahead = ahead.subspan(held);
            if (rest.read(into + held, count - held) < count - held) {
                throw BmpError(BmpError::Kind::Truncated);
            }
        };
        const auto width = static_cast<std::size_t>(info.width);
        GrowingPixels made(width * static_cast<std::size_t>(info.height), width);
        const RowTarget rows = [&](int) { return made.append(width); };
        util::FileBytes band;
        const int bandRows = BandRows(info);
        for (int first = 0; first < info.height; first += bandRows) {
            const int count = std::min(bandRows, info.height - first);
            band.resize(static_cast<std::size_t>(BandLength(info, first, count)));
            take(band.data(), band.size());
            DecodeRows(RowBand{band, first, count}, info, palette, rows);
        }
        Bitmap::Pixels pixels = made.take();
        // Rows were made in the order they are stored, the bottom row first unless top-down.
        if (!info.topDown) {
            for (std::size_t top = 0, bottom = static_cast<std::size_t>(info.height) - 1;
                 top < bottom; ++top, --bottom) {
                std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * width),
                                 pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * width),
                                 pixels.begin() + static_cast<std::ptrdiff_t>(bottom * width));
            }
        }
        Bitmap bitmap(info.width, info.height, std::move(pixels));
        FinishUncompressed(bitmap, info);
        return bitmap;
    } catch (const std::bad_alloc&) {
        throw BmpError(BmpError::Kind::OutOfMemory);
    }
}

} // namespace image
