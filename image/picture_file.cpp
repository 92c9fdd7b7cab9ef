/*
 * Picks the reader for a picture by its first bytes and by whether it is a regular file. Both
 * public readers of a file hand WithPicture three callbacks, of which exactly one runs, and the
 * size is taken from the headers read that way. Failures of the chosen reader pass through as
 * exceptions.
 */
#include "image/picture_file.h"

#include "image/bmp_decoder.h"
#include "image/bmp_error.h"
#include "image/bmp_file.h"
#include "image/bmp_stream.h"
#include "image/file_byte_stream.h"
#include "util/file_io.h"

#include <new>

namespace image {

namespace {

constexpr std::size_t SignatureBytes = 8;

// Opens the picture once and looks at its first bytes: a PNG is read as a stream, a BMP in a
// regular file where its decoder asks, a BMP on a pipe as far as its headers say it needs.
template <typename Png, typename BmpFile, typename BmpBytes>
auto WithPicture(const std::string& file, Png png, BmpFile bmpFile, BmpBytes bmpBytes) {
    const util::FileDescriptor fd = util::OpenForReading(file);
    FileByteStream stream(fd, file);
    // The signature is peeked at rather than read, because the reader chosen next needs the stream
    // from its first byte.
    if (IsPng(stream.peek(SignatureBytes))) {
        return png(stream);
    }
    if (util::RegularFileSize(fd)) {
        return bmpFile(file);
    }
    return bmpBytes(stream);
}

} // namespace

Bitmap LoadPictureFile(const std::string& path, Transparency transparency) {
    return WithPicture(
        path, [transparency](ByteStream& stream) { return DecodePng(stream, transparency); },
        [transparency](const std::string& file) { return LoadBmpFile(file, transparency); },
        [transparency](ByteStream& stream) {
            // The whole BMP is gathered in memory here, so running out of it is reported as a
            // BmpError like other faults of the picture.
            try {
                return DecodeBmp(ReadBmpBytes(stream, true), transparency);
            } catch (const std::bad_alloc&) {
                throw BmpError(BmpError::Kind::OutOfMemory);
            }
        });
}

PictureHeader ReadPictureFileHeader(const std::string& path) {
    // WithPicture deduces one return type from its three returns, so each callback builds a whole
    // PictureHeader.
    return WithPicture(
        path,
        [](ByteStream& stream) {
            return PictureHeader{std::nullopt, ReadPngInfo(stream)};
        },
        [](const std::string& file) {
            return PictureHeader{ReadBmpFileInfo(file), std::nullopt};
        },
        [](ByteStream& stream) {
            const util::FileBytes bytes = ReadBmpBytes(stream, false);
            // Without bytes there is no header to parse; both members stay unset, which
            // ReadPictureFileSize turns into nullopt.
            if (bytes.empty()) {
                return PictureHeader{};
            }
            return PictureHeader{ReadBmpInfo(bytes), std::nullopt};
        });
}

std::optional<PictureSize> ReadPictureFileSize(const std::string& path) {
    const PictureHeader header = ReadPictureFileHeader(path);
    if (header.png) {
        return PictureSize{header.png->width, header.png->height};
    }
    if (header.bmp) {
        return PictureSize{header.bmp->width, header.bmp->height};
    }
    return std::nullopt;
}

} // namespace image
