#include "util/file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace util {

namespace {

// Reads straight into the container: a regular file in one piece of its size, anything else (or a
// file that grew meanwhile) in pieces that double.
template <typename Bytes> Bytes ReadToEnd(const FileDescriptor& file, const std::string& path) {
    struct stat info {};
    std::size_t room = 1 << 16;
    if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        // One byte more, so that the end of the file is seen without growing.
        room = static_cast<std::size_t>(info.st_size) + 1;
    }
    Bytes bytes(room, 0);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowCannotOpen(path, errno);
        }
        if (got == 0) {
            bytes.resize(filled);
            return bytes;
        }
        filled += static_cast<std::size_t>(got);
    }
}

} // namespace

void ThrowCannotOpen(const std::string& path, int error) {
    throw std::runtime_error("Cannot open file \"" + FullPath(path) + "\". " + SystemReason(error));
}

void ThrowWriteError() {
    throw std::runtime_error("Stream write error");
}

std::string FullPath(const std::string& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

std::string SystemReason(int error) {
    return std::strerror(error);
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

FileDescriptor OpenForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ThrowCannotOpen(path, errno);
    }
    return FileDescriptor(fd);
}

std::string ReadFileBytes(const std::string& path) {
    return ReadToEnd<std::string>(OpenForReading(path), path);
}

FileDescriptor OpenRegularFile(const std::string& path) {
    // O_NONBLOCK: opening a pipe must not wait for a writer.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        ThrowCannotOpen(path, errno);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        ThrowCannotOpen(path, errno);
    }
    if (S_ISDIR(info.st_mode)) {
        ThrowCannotOpen(path, EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        throw std::runtime_error("Cannot open file \"" + FullPath(path) + "\". Not a regular file");
    }
    return file;
}

std::string ReadRegularFileBytes(const std::string& path) {
    return ReadToEnd<std::string>(OpenRegularFile(path), path);
}

FileBytes ReadLargeFile(const FileDescriptor& file, const std::string& path) {
    return ReadToEnd<FileBytes>(file, path);
}

} // namespace util
