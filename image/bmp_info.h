#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace image {

enum class BmpHeaderKind {
    Core,     // 12 bytes: 16-bit sizes, 3-byte colour-table entries
    Info,     // 40 bytes: bit-field masks, when present, follow it
    Extended, // longer than 40 bytes, read for its first fields and its masks
};

enum class BmpCompression { None, Bitfields, Rle8, Rle4 };

std::string_view BmpHeaderKindName(BmpHeaderKind kind);   // "core", "info", "extended"
std::string_view BmpCompressionName(BmpCompression kind); // "none", "bitfields", "rle8", "rle4"

// What the headers of a BMP say, checked and ready for decoding.
struct BmpInfo {
    std::uint32_t headerSize = 0;
    BmpHeaderKind headerKind = BmpHeaderKind::Info;
    int width = 0;
    int height = 0; // always positive; see topDown
    bool topDown = false;
    int bitsPerPixel = 0;
    BmpCompression compression = BmpCompression::None;
    int colorTableEntries = 0;   // entries the pixels may use; 0 above 8 bits per pixel
    int colorTableEntrySize = 4; // bytes per entry: 3 after a core header
    std::size_t colorTableOffset = 0;
    // The channels of 16- and 32-bit pixels, bit fields or the fixed 5-5-5 and 8-8-8; 0 otherwise.
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    // The alpha channel of bit-field pixels, from a header long enough to hold it; 0 for none, or
    // for a mask that is not one run of bits apart from the colour channels, which is ignored.
    std::uint32_t alphaMask = 0;
    std::uint32_t pixelOffset = 0; // from the file header

    // Bytes of one stored row of uncompressed pixels, padding included.
    std::uint64_t rowStride() const {
        return (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitsPerPixel) + 31) /
               32 * 4;
    }

    // The picture row, counted from the top, of the row stored `stored`-th in the file.
    int pictureRow(int stored) const { return topDown ? stored : height - 1 - stored; }
};

// The bytes from the start of a BMP that hold every header field ReadBmpInfo reads; headers
// declared longer are only checked to fit in the file.
inline constexpr std::size_t BmpHeadBytes = 80;

// Reads and checks the file header, the bitmap header, the masks and the colour table of a BMP.
// Throws BmpError: Truncated when the bytes end before the colour table does, Bad or Unsupported
// for a field no picture can be made of. The pixel data is not looked at.
BmpInfo ReadBmpInfo(std::span<const std::uint8_t> bytes);

// As above for a file of `fileSize` bytes of which `head` holds the first BmpHeadBytes (or all,
// when it is shorter): the rest of the headers and the colour table are only checked to be there.
BmpInfo ReadBmpInfo(std::span<const std::uint8_t> head, std::uint64_t fileSize);

} // namespace image
