#include "cli/picture_input.h"

#include "image/bmp_file.h"
#include "util/file_io.h"

#include <stdexcept>

namespace cli {

std::string PictureFile(const std::string& picture, const Environment& environment) {
    return picture == StandardInputPicture ? environment.standardInput : picture;
}

image::Bitmap LoadPictureWithPixels(const std::string& picture, const Environment& environment) {
    const std::string file = PictureFile(picture, environment);
    image::Bitmap bitmap = image::LoadBmpFile(file);
    if (bitmap.isEmpty()) {
        throw std::runtime_error("The picture \"" + util::FullPath(file) +
                                 "\" has no pixels to convert");
    }
    return bitmap;
}

} // namespace cli
