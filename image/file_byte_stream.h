#pragma once

#include "image/byte_stream.h"
#include "util/file_io.h"

#include <string>

namespace image {

// An open file read from its position on: a regular file, a pipe or a device.
class FileByteStream : public ByteStream {
public:
    // `file` stays the caller's; `path` names it in messages ("Cannot open file ...").
    FileByteStream(const util::FileDescriptor& file, const std::string& path)
        : m_file(file), m_path(path) {}

protected:
    std::size_t readSome(std::uint8_t* into, std::size_t count) override {
        return util::ReadNext(m_file, into, count, m_path);
    }

private:
    const util::FileDescriptor& m_file;
    std::string m_path;
};

} // namespace image
