#pragma once

#include "image/bmp_info.h"
#include "image/bmp_source.h"

#include <array>
#include <cstdint>

namespace image {

// The colour table as Bitmap words, by palette index. Indices past the table hold 0, which lacks
// Bitmap::OpaqueBits, so a decoder can tell a pixel that names no colour from any real colour.
using BmpPalette = std::array<std::uint32_t, 256>;

// The colour table that ReadBmpInfo found in `source`; all 0 above 8 bits per pixel.
BmpPalette ReadBmpPalette(BmpSource& source, const BmpInfo& info);

} // namespace image
