/*
 * Loads a picture from a path as pixels, as headers with pixels on request, or as a size alone.
 * WithPicture opens the path, tells PNG from BMP by content and calls one of three callables, so
 * each public function only supplies what to do for each kind. ReadPictureFileSize goes through
 * ReadPictureFileHeader, which is ReadPictureFile with a callback that declines the pixels. That
 * callback sees the headers before any pixels are decoded.
 */
#include "image/picture_file.h"

#include "image/bmp_decoder.h"
#include "image/bmp_error.h"
#include "image/bmp_file.h"
#include "image/bmp_stream.h"
#include "image/file_byte_stream.h"
#include "util/file_io.h"

#include <new>
#include <utility>

namespace image {

namespace {

// IsPng is false for fewer bytes than the signature, so a file of, say, 5 bytes takes a BMP route.
constexpr std::size_t SignatureBytes = 8;

// Opens the picture once and looks at its first bytes: a PNG is read as a stream, a BMP in a
// regular file where its decoder asks, a BMP on a pipe as far as its headers say it needs.
template <typename Png, typename BmpFile, typename BmpBytes>
auto WithPicture(const std::string& file, Png png, BmpFile bmpFile, BmpBytes bmpBytes) {
    // The chosen callable runs while fd and stream are alive and must not keep the stream. All
    // three callables must return the same type, since auto deduces only one.
    const util::FileDescriptor fd = util::OpenForReading(file);
    FileByteStream stream(fd, file);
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
            try {
                BmpStreamRead read =
                    ReadBmpStream(stream, transparency, [](const BmpInfo&) { return true; });
                // The reader hands back either finished pixels or the raw bytes, which are still
                // to be decoded here.
                return read.pixels ? std::move(*read.pixels) : DecodeBmp(read.bytes, transparency);
            } catch (const std::bad_alloc&) {
                throw BmpError(BmpError::Kind::OutOfMemory);
            }
        });
}

PictureContents ReadPictureFile(const std::string& path, Transparency transparency,
                                const std::function<bool(const PictureHeader&)>& withPixels) {
    return WithPicture(
        path,
        [&](ByteStream& stream) {
            PngContents png = ReadPng(stream, transparency, [&](const PngInfo& info) {
                return withPixels(PictureHeader{std::nullopt, info});
            });
            return PictureContents{{std::nullopt, png.info}, std::move(png.pixels)};
        },
        [&](const std::string& file) {
            PictureContents contents{{ReadBmpFileInfo(file), std::nullopt}, std::nullopt};
            if (withPixels(contents.header)) {
                contents.pixels = LoadBmpFile(file, transparency);
            }
            return contents;
        },
        [&](ByteStream& stream) {
            // Keeps the callback's answer, because the reader may return bytes without pixels even
            // when pixels were wanted. It stays false if the callback is never called.
            bool pixelsRead = false;
            BmpStreamRead read;
            try {
                read = ReadBmpStream(stream, transparency, [&](const BmpInfo& info) {
                    pixelsRead = withPixels(PictureHeader{info, std::nullopt});
                    return pixelsRead;
                });
            } catch (const std::bad_alloc&) {
                throw BmpError(BmpError::Kind::OutOfMemory);
            }
            // An empty file has no headers to parse, so this return has to come before
            // ReadBmpInfo.
            if (read.bytes.empty()) {
                return PictureContents{};
            }
            PictureContents contents{{ReadBmpInfo(read.bytes), std::nullopt},
                                     std::move(read.pixels)};
            // Decodes only what was asked for and not yet made: a refusal leaves pixels empty, and
            // pixels made during the read are kept.
            if (pixelsRead && !contents.pixels) {
                try {
                    contents.pixels = DecodeBmp(read.bytes, transparency);
                } catch (const std::bad_alloc&) {
                    throw BmpError(BmpError::Kind::OutOfMemory);
                }
            }
            return contents;
        });
}

PictureHeader ReadPictureFileHeader(const std::string& path) {
    return ReadPictureFile(path, Transparency::Ignore, [](const PictureHeader&) { return false; })
        .header;
}

std::optional<PictureSize> ReadPictureFileSize(const std::string& path) {
    const PictureHeader header = ReadPictureFileHeader(path);
    // At most one of the two headers is set, so the order of these tests does not matter.
    if (header.png) {
        return PictureSize{header.png->width, header.png->height};
    }
    if (header.bmp) {
        return PictureSize{header.bmp->width, header.bmp->height};
    }
    return std::nullopt;
}

} // namespace image
