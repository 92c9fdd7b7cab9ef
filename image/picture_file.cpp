#include "image/picture_file.h"

#include "image/bmp_decoder.h"
#include "image/bmp_file.h"
#include "image/bmp_info.h"
#include "image/png_file.h"

#include <array>

namespace image {

std::optional<util::FileBytes> ReadUnlessBmpFile(const std::string& path) {
    const util::FileDescriptor fd = util::OpenForReading(path);
    if (util::RegularFileSize(fd)) {
        std::array<std::uint8_t, 8> start{};
        const std::size_t got = util::ReadAt(fd.get(), start.data(), start.size(), 0, path);
        if (!IsPng(std::span(start.data(), got))) {
            return std::nullopt;
        }
    }
    return util::ReadLargeFile(fd, path);
}

Bitmap LoadPictureFile(const std::string& path) {
    const std::optional<util::FileBytes> bytes = ReadUnlessBmpFile(path);
    if (!bytes) {
        return LoadBmpFile(path);
    }
    return IsPng(*bytes) ? DecodePng(*bytes) : DecodeBmp(*bytes);
}

std::optional<PictureSize> ReadPictureFileSize(const std::string& path) {
    const std::optional<util::FileBytes> bytes = ReadUnlessBmpFile(path);
    if (bytes && IsPng(*bytes)) {
        const PngInfo info = ReadPngInfo(*bytes);
        return PictureSize{info.width, info.height};
    }
    const std::optional<BmpInfo> info =
        bytes ? (bytes->empty() ? std::nullopt : std::optional(ReadBmpInfo(*bytes)))
              : ReadBmpFileInfo(path);
    if (!info) {
        return std::nullopt;
    }
    return PictureSize{info->width, info->height};
}

} // namespace image
