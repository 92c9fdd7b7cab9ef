/*
 * Reads ranges of an open file into one buffer that grows but does not shrink, so a returned view
 * holds only until the next read.
 */
#include "image/file_bmp_source.h"

#include "image/bmp_error.h"

namespace image {

std::span<const std::uint8_t> FileBmpSource::read(std::uint64_t offset, std::size_t count) {
    if (m_buffer.size() < count) {
        m_buffer.resize(count);
    }
    std::size_t filled = 0;
    // A single read may give fewer bytes than asked for.
    while (filled < count) {
        const std::size_t got =
            util::ReadAt(m_fd, m_buffer.data() + filled, count - filled, offset + filled, m_path);
        if (got == 0) {
            // The file was cut short after its size was taken.
            throw BmpError(BmpError::Kind::Truncated);
        }
        filled += got;
    }
    return std::span(m_buffer.data(), count);
}

} // namespace image
