#include "cli/picture_input.h"

#include "image/bmp_decoder.h"
#include "image/bmp_file.h"
#include "image/picture_file.h"
#include "image/png_file.h"
#include "util/file_io.h"

#include <stdexcept>

namespace cli {

std::string PictureFile(const std::string& picture, const Environment& environment) {
    return picture == StandardInputPicture ? environment.standardInput : picture;
}

image::Bitmap LoadPicture(const std::string& picture, const Environment& environment) {
    return image::LoadPictureFile(PictureFile(picture, environment));
}

image::Bitmap LoadPictureWithPixels(const std::string& picture, const Environment& environment) {
    image::Bitmap bitmap = LoadPicture(picture, environment);
    if (bitmap.isEmpty()) {
        throw std::runtime_error("The picture \"" +
                                 util::FullPath(PictureFile(picture, environment)) +
                                 "\" has no pixels to convert");
    }
    return bitmap;
}

PictureHeader ReadPictureHeader(const std::string& picture, const Environment& environment) {
    const std::string file = PictureFile(picture, environment);
    const std::optional<util::FileBytes> bytes = image::ReadUnlessBmpFile(file);
    if (!bytes) {
        return {image::ReadBmpFileInfo(file), std::nullopt};
    }
    if (image::IsPng(*bytes)) {
        return {std::nullopt, image::ReadPngInfo(*bytes)};
    }
    if (bytes->empty()) {
        return {};
    }
    return {image::ReadBmpInfo(*bytes), std::nullopt};
}

} // namespace cli
