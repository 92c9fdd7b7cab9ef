#include "image/bmp_file.h"

#include "image/bmp_decoder.h"
#include "image/bmp_error.h"
#include "util/file_io.h"

#include <new>
#include <span>

namespace image {

Bitmap LoadBmpFile(const std::string& path) {
    util::FileBytes bytes;
    try {
        bytes = util::ReadLargeFile(path);
    } catch (const std::bad_alloc&) {
        throw BmpError(BmpError::Kind::OutOfMemory);
    }
    return DecodeBmp(bytes);
}

} // namespace image
