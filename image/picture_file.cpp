#include "image/picture_file.h"

#include "image/bmp_decoder.h"
#include "image/bmp_file.h"
#include "image/png_file.h"
#include "util/file_io.h"

#include <array>

namespace image {

Bitmap LoadPictureFile(const std::string& path) {
    // A regular file that is no PNG is left to the BMP loader, which reads only what it needs;
    // anything else (a PNG, a pipe) is read whole.
    const util::FileDescriptor fd = util::OpenForReading(path);
    if (util::RegularFileSize(fd)) {
        std::array<std::uint8_t, 8> start{};
        const std::size_t got = util::ReadAt(fd.get(), start.data(), start.size(), 0, path);
        if (!IsPng(std::span(start.data(), got))) {
            return LoadBmpFile(path);
        }
    }
    const util::FileBytes bytes = util::ReadLargeFile(fd, path);
    return IsPng(bytes) ? DecodePng(bytes) : DecodeBmp(bytes);
}

} // namespace image
