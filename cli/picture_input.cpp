#include "cli/picture_input.h"

#include "image/bmp_decoder.h"
#include "image/bmp_file.h"
#include "image/picture_file.h"
#include "image/png_file.h"
#include "util/file_io.h"

#include <array>
#include <stdexcept>

namespace cli {

namespace {

// The whole file when it is a PNG or cannot be read twice (a pipe); nothing for a regular file
// that is no PNG, which the BMP loader reads where it needs.
std::optional<util::FileBytes> BytesUnlessBmpFile(const std::string& file) {
    const util::FileDescriptor fd = util::OpenForReading(file);
    if (util::RegularFileSize(fd)) {
        std::array<std::uint8_t, 8> start{};
        const std::size_t got = util::ReadAt(fd.get(), start.data(), start.size(), 0, file);
        if (!image::IsPng(std::span(start.data(), got))) {
            return std::nullopt;
        }
    }
    return util::ReadLargeFile(fd, file);
}

} // namespace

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
    const std::optional<util::FileBytes> bytes = BytesUnlessBmpFile(file);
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
