#include "cli/picture_input.h"

#include "image/bmp_file.h"
#include "util/file_io.h"

#include <stdexcept>

namespace cli {

image::Bitmap LoadPictureWithPixels(const std::string& path) {
    image::Bitmap picture = image::LoadBmpFile(path);
    if (picture.isEmpty()) {
        throw std::runtime_error("The picture \"" + util::FullPath(path) +
                                 "\" has no pixels to convert");
    }
    return picture;
}

} // namespace cli
