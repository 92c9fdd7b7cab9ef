#include "cli/picture_input.h"

#include "image/bmp_decoder.h"
#include "image/bmp_error.h"
#include "image/bmp_file.h"
#include "image/bmp_stream.h"
#include "image/file_byte_stream.h"
#include "image/png_file.h"
#include "util/file_io.h"

#include <new>
#include <stdexcept>

namespace cli {

namespace {

constexpr std::size_t SignatureBytes = 8;

// Opens the picture once and looks at its first bytes: a PNG is read as a stream, a BMP in a
// regular file where its decoder asks, a BMP on a pipe as far as its headers say it needs.
template <typename Png, typename BmpFile, typename BmpBytes>
auto WithPicture(const std::string& file, Png png, BmpFile bmpFile, BmpBytes bmpBytes) {
    const util::FileDescriptor fd = util::OpenForReading(file);
    image::FileByteStream stream(fd, file);
    if (image::IsPng(stream.peek(SignatureBytes))) {
        return png(stream);
    }
    if (util::RegularFileSize(fd)) {
        return bmpFile(file);
    }
    return bmpBytes(stream);
}

} // namespace

std::string PictureFile(const std::string& picture, const Environment& environment) {
    return picture == StandardInputPicture ? environment.standardInput : picture;
}

image::Bitmap LoadPicture(const std::string& picture, const Environment& environment) {
    return WithPicture(
        PictureFile(picture, environment),
        [](image::ByteStream& stream) { return image::DecodePng(stream); },
        [](const std::string& file) { return image::LoadBmpFile(file); },
        [](image::ByteStream& stream) {
            try {
                return image::DecodeBmp(image::ReadBmpBytes(stream, true));
            } catch (const std::bad_alloc&) {
                throw image::BmpError(image::BmpError::Kind::OutOfMemory);
            }
        });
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

PictureHeader ReadPictureHeader(const std::string& picture, const Environment& environment) {
    return WithPicture(
        PictureFile(picture, environment),
        [](image::ByteStream& stream) {
            return PictureHeader{std::nullopt, image::ReadPngInfo(stream)};
        },
        [](const std::string& file) {
            return PictureHeader{image::ReadBmpFileInfo(file), std::nullopt};
        },
        [](image::ByteStream& stream) {
            const util::FileBytes bytes = image::ReadBmpBytes(stream, false);
            if (bytes.empty()) {
                return PictureHeader{};
            }
            return PictureHeader{image::ReadBmpInfo(bytes), std::nullopt};
        });
}

} // namespace cli
