#pragma once

#include "image/bitmap.h"

#include <cstdint>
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
    bool alpha = false;         // an alpha channel or a transparency chunk, which decoding ignores
    bool interlaced = false;
};

// True when `bytes` start with the PNG signature.
bool IsPng(std::span<const std::uint8_t> bytes);

// Decodes a PNG held in memory into a picture, the samples taken exactly as stored: no gamma or
// colour-profile conversion, alpha and transparency ignored, palette entries and 1-, 2- and 4-bit
// greys widened as the format says. Throws std::runtime_error for a PNG that is damaged
// ("PNG image is not valid: <reason>") or that holds 16 bits a sample, which is refused so that no
// colour is rounded.
Bitmap DecodePng(std::span<const std::uint8_t> bytes);

// The header of a PNG held in memory; throws as DecodePng for a damaged one.
PngInfo ReadPngInfo(std::span<const std::uint8_t> bytes);

// A picture that is not empty as an 8-bit RGB PNG. Throws std::runtime_error when encoding fails.
std::string EncodePng(const Bitmap& picture);

} // namespace image
