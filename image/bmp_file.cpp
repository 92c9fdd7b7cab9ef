#include "image/bmp_file.h"

#include "image/bmp_decoder.h"
#include "image/bmp_error.h"
#include "image/bmp_head.h"
#include "image/bmp_stream.h"
#include "image/file_bmp_source.h"
#include "image/file_byte_stream.h"
#include "image/memory_bmp_source.h"
#include "util/file_io.h"

#include <new>

namespace image {

namespace {

// Opens the file once and hands `use` a source for it: a regular file is read where the decoder
// asks; a device or a pipe, which tells no size, is read first as far as its headers say the
// picture needs (only its headers when `withPixels` is false).
template <typename Use> auto WithBmpFile(const std::string& path, bool withPixels, Use use) {
    const util::FileDescriptor file = util::OpenForReading(path);
    if (const std::optional<std::uint64_t> size = util::RegularFileSize(file)) {
        FileBmpSource source(path, file.get(), *size);
        return use(source);
    }
    FileByteStream stream(file, path);
    const util::FileBytes bytes = ReadBmpBytes(stream, withPixels);
    MemoryBmpSource source(bytes);
    return use(source);
}

} // namespace

Bitmap LoadBmpFile(const std::string& path, Transparency transparency) {
    try {
        return WithBmpFile(path, true, [transparency](BmpSource& source) {
            return DecodeBmp(source, transparency);
        });
    } catch (const std::bad_alloc&) {
        throw BmpError(BmpError::Kind::OutOfMemory);
    }
}

std::optional<BmpInfo> ReadBmpFileInfo(const std::string& path) {
    return WithBmpFile(path, false, [](BmpSource& source) -> std::optional<BmpInfo> {
        if (source.size() == 0) {
            return std::nullopt;
        }
        return ReadBmpHead(source);
    });
}

} // namespace image
