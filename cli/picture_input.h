#pragma once

#include "cli/environment.h"
#include "image/bitmap.h"
#include "image/picture_file.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// The picture argument that stands for standard input.
inline constexpr std::string_view StandardInputPicture = "-";

// The file a picture argument names: the argument itself, or for "-" the environment's standard
// input.
std::string PictureFile(const std::string& picture, const Environment& environment);

// The picture in the BMP or PNG file that `picture` names, told apart by the PNG signature, as
// the window loads a BMP, its fully transparent pixels marked (see image::Bitmap). Throws the
// loaders' failures, a bad picture as PictureFailure.
image::Bitmap LoadPicture(const std::string& picture, const Environment& environment);

// As LoadPicture, and std::runtime_error "The picture "<full path>" has no pixels to convert"
// for an empty picture (a 0-byte file), which the window will not start on either.
image::Bitmap LoadPictureWithPixels(const std::string& picture, const Environment& environment);

using image::PictureContents;
using image::PictureHeader;

// The name of `picture` in messages: "standard input" for "-", its control bytes escaped.
std::string PictureName(const std::string& picture);

// The headers of the picture that `picture` names and, when `withPixels` asks for them once it has
// seen the headers, its pixels as LoadPicture gives them, from one reading of the file or of
// standard input; throws as LoadPicture.
PictureContents ReadPicture(const std::string& picture, const Environment& environment,
                            const std::function<bool(const PictureHeader&)>& withPixels);

} // namespace cli
