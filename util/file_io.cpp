#include "util/file_io.h"

#include <cstring>
#include <stdexcept>

namespace util {

namespace {

// Reads straight into the container: a regular file in one piece of its size, anything else (or a
// file that grew meanwhile) in pieces that double.
template <typename Bytes> Bytes ReadToEnd(const FileDescriptor& file, const std::string& path) {
    std::size_t room = 1 << 16;
    if (const std::optional<std::uint64_t> size = RegularFileSize(file); size && *size > 0) {
        // One byte more, so that the end of the file is seen without growing.
        room = static_cast<std::size_t>(*size) + 1;
    }
    Bytes bytes(room, 0);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const std::size_t got = ReadNext(file, bytes.data() + filled, bytes.size() - filled, path);
        if (got == 0) {
            bytes.resize(filled);
            return bytes;
        }
        filled += got;
    }
}

} // namespace

void ThrowCannotOpen(const std::string& path, int error) {
    throw std::runtime_error("Cannot open file \"" + FullPath(path) + "\". " + SystemReason(error));
}

void ThrowWriteError() {
    throw std::runtime_error("Stream write error");
}

std::string SystemReason(int error) {
    return std::strerror(error);
}

std::string ReadFileBytes(const std::string& path) {
    return ReadToEnd<std::string>(OpenForReading(path), path);
}

std::string ReadRegularFileBytes(const std::string& path) {
    return ReadToEnd<std::string>(OpenRegularFile(path), path);
}

} // namespace util
