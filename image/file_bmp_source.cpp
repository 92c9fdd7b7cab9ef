#include "image/file_bmp_source.h"

#include "image/bmp_error.h"

#include <cerrno>
#include <unistd.h>

namespace image {

std::span<const std::uint8_t> FileBmpSource::read(std::uint64_t offset, std::size_t count) {
    if (m_buffer.size() < count) {
        m_buffer.resize(count);
    }
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = ::pread(m_fd, m_buffer.data() + filled, count - filled,
                                    static_cast<off_t>(offset + filled));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            util::ThrowCannotOpen(m_path, errno);
        }
        if (got == 0) {
            // The file was cut short after its size was taken.
            throw BmpError(BmpError::Kind::Truncated);
        }
        filled += static_cast<std::size_t>(got);
    }
    return std::span(m_buffer.data(), count);
}

} // namespace image
