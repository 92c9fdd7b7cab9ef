#pragma once

#include "image/bitmap.h"

#include <string>

namespace image {

// Reads the BMP file at `path` and decodes it (see DecodeBmp); a file of 0 bytes is an empty
// picture. Throws std::runtime_error "Cannot open file "<full path>". <reason>" when the file
// cannot be read, BmpError when it cannot be decoded.
Bitmap LoadBmpFile(const std::string& path);

} // namespace image
