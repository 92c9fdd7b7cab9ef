#include "image/bmp_file.h"

#include "image/bmp_decoder.h"
#include "image/bmp_error.h"
#include "util/file_io.h"

#include <new>
#include <span>

namespace image {

Bitmap LoadBmpFile(const std::string& path) {
    std::string bytes;
    try {
        bytes = util::ReadFileBytes(path);
    } catch (const std::bad_alloc&) {
        throw BmpError(BmpError::Kind::OutOfMemory);
    }
    return DecodeBmp(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

} // namespace image
