#pragma once

#include "cli/environment.h"
#include "image/bitmap.h"

#include <string>

namespace cli {

// The picture argument that stands for standard input.
inline constexpr std::string_view StandardInputPicture = "-";

// The file a picture argument names: the argument itself, or for "-" the environment's standard
// input.
std::string PictureFile(const std::string& picture, const Environment& environment);

// The picture in the BMP file `picture` names, as the window loads it. Throws the loader's
// failures, and std::runtime_error "The picture "<full path>" has no pixels to convert" for an
// empty picture (a 0-byte file), which the window will not start on either.
image::Bitmap LoadPictureWithPixels(const std::string& picture, const Environment& environment);

} // namespace cli
