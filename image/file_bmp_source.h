#pragma once

#include "image/bmp_source.h"
#include "util/file_io.h"

#include <string>

namespace image {

// A regular file, read where the decoder asks into one buffer that is reused.
class FileBmpSource : public BmpSource {
public:
    // `fd` is the open regular file at `path`, `size` bytes long; it stays the caller's. A failing
    // read throws std::runtime_error "Cannot open file "<full path>". <reason>".
    FileBmpSource(const std::string& path, int fd, std::uint64_t size)
        : m_path(path), m_fd(fd), m_size(size) {}

    std::uint64_t size() const override { return m_size; }
    std::span<const std::uint8_t> read(std::uint64_t offset, std::size_t count) override;

private:
    std::string m_path;
    int m_fd;
    std::uint64_t m_size;
    util::FileBytes m_buffer;
};

} // namespace image
