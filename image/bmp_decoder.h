#pragma once

#include "image/bitmap.h"

#include <cstdint>
#include <span>

namespace image {

// Decodes a whole BMP file held in memory. No bytes give an empty picture (0 x 0). Throws
// BmpError, a std::runtime_error whose message is the one to show the user; a picture is either
// decoded whole or not at all.
Bitmap DecodeBmp(std::span<const std::uint8_t> bytes);

} // namespace image
