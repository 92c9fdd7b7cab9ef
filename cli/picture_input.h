#pragma once

#include "image/bitmap.h"

#include <string>

namespace cli {

// The picture in the BMP file at `path`, as the window loads it. Throws the loader's failures, and
// std::runtime_error "The picture "<full path>" has no pixels to convert" for an empty picture
// (a 0-byte file), which the window will not start on either.
image::Bitmap LoadPictureWithPixels(const std::string& path);

} // namespace cli
