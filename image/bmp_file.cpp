#include "image/bmp_file.h"

#include "image/bmp_decoder.h"
#include "image/bmp_error.h"
#include "image/file_bmp_source.h"
#include "util/file_descriptor.h"
#include "util/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>

namespace image {

Bitmap LoadBmpFile(const std::string& path) {
    try {
        const util::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (file.get() < 0) {
            util::ThrowCannotOpen(path, errno);
        }
        struct stat info {};
        if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode)) {
            FileBmpSource source(path, file.get(), static_cast<std::uint64_t>(info.st_size));
            return DecodeBmp(source);
        }
        // A device or a pipe tells no size: it is read to its end first.
        return DecodeBmp(util::ReadLargeFile(path));
    } catch (const std::bad_alloc&) {
        throw BmpError(BmpError::Kind::OutOfMemory);
    }
}

} // namespace image
