#pragma once

#include "image/bitmap.h"

#include <string>

namespace image {

// A picture that is not empty as a 24-bit BMP with bottom-up rows, as every paint program reads
// it. Throws std::runtime_error for a picture whose file would pass the format's 4 GiB.
std::string EncodeBmp(const Bitmap& picture);

} // namespace image
