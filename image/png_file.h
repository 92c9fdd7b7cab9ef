#pragma once

#include "image/bitmap.h"
#include "image/byte_stream.h"
#include "image/transparency.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace image {

// What the header of a PNG says.
struct PngInfo {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    std::string_view colorType; // "grey", "RGB", "palette", "grey and alpha", "RGBA"
    bool alpha = false;         // an alpha channel or a transparency chunk
    bool interlaced = false;
};

// The widest PNG decoded: its rows are decoded whole, so their memory is taken before the file
// shows that it holds them.
inline constexpr int MaxPngWidth = 1 << 20;

// True when `bytes` start with the PNG signature.
bool IsPng(std::span<const std::uint8_t> bytes);

// Decodes a PNG read from `stream` into a picture, the samples taken exactly as stored: no gamma
// or colour-profile conversion, palette entries and 1-, 2- and 4-bit greys widened as the format
// says. Alpha and transparency chunks are ignored, or with Transparency::Keep a pixel of alpha 0
// is marked fully transparent (any other alpha is opaque). Every chunk's CRC and the Adler-32 of
// the pixel data are checked, up to the closing IEND chunk. Pixel memory grows with the rows the
// file gives. Throws PngError for a PNG that is damaged, cut short, too large, 16 bits a sample
// (refused so that no colour is rounded) or wider than MaxPngWidth; the stream's own failures pass
// through.
Bitmap DecodePng(ByteStream& stream, Transparency transparency = Transparency::Ignore);
Bitmap DecodePng(std::span<const std::uint8_t> bytes,
                 Transparency transparency = Transparency::Ignore);

// The header of a PNG, after checking the chunks before its pixel data; throws as DecodePng.
PngInfo ReadPngInfo(ByteStream& stream);
PngInfo ReadPngInfo(std::span<const std::uint8_t> bytes);

// The header of a PNG and, when `withPixels` asks for them once it has seen the header, its
// pixels, from one reading of `stream`; throws as DecodePng.
struct PngContents {
    PngInfo info;
    std::optional<Bitmap> pixels;
};
PngContents ReadPng(ByteStream& stream, Transparency transparency,
                    const std::function<bool(const PngInfo&)>& withPixels);

// A picture that is not empty as an 8-bit RGB PNG. Throws std::runtime_error when encoding fails.
std::string EncodePng(const Bitmap& picture);

} // namespace image
