#pragma once

#include "image/bitmap.h"

#include <string>

namespace image {

// The picture in the BMP or PNG file at `path`, told apart by the PNG signature; a file of 0
// bytes is an empty picture. Throws the loaders' failures: std::runtime_error "Cannot open file
// "<full path>". <reason>" when the file cannot be read, BmpError for a bad BMP (any file that is
// no PNG), std::runtime_error "PNG image is not valid: <reason>" for a bad PNG.
Bitmap LoadPictureFile(const std::string& path);

} // namespace image
