#include "cli/picture_input.h"

#include "cli/terminal_text.h"
#include "image/picture_file.h"
#include "util/file_io.h"

#include <stdexcept>

namespace cli {

std::string PictureFile(const std::string& picture, const Environment& environment) {
    return picture == StandardInputPicture ? environment.standardInput : picture;
}

image::Bitmap LoadPicture(const std::string& picture, const Environment& environment) {
    return image::LoadPictureFile(PictureFile(picture, environment), image::Transparency::Keep);
}

image::Bitmap LoadPictureWithPixels(const std::string& picture, const Environment& environment) {
    image::Bitmap bitmap = LoadPicture(picture, environment);
    if (bitmap.isEmpty()) {
        throw std::runtime_error(
            picture == StandardInputPicture
                ? std::string("The picture on standard input has no pixels to convert")
                : "The picture \"" + util::FullPath(picture) + "\" has no pixels to convert");
    }
    return bitmap;
}

std::string PictureName(const std::string& picture) {
    return picture == StandardInputPicture ? "standard input" : EscapeControlBytes(picture);
}

PictureHeader ReadPictureHeader(const std::string& picture, const Environment& environment) {
    return image::ReadPictureFileHeader(PictureFile(picture, environment));
}

} // namespace cli
