/*
 * Answers questions about paths and reads files through POSIX calls. Readers first get a
 * FileDescriptor from OpenForReading or OpenRegularFile, then pass it to RegularFileSize and
 * ReadNext, which work on the open file and not on its path. Failures to open or read become
 * exceptions through ThrowCannotOpen, while the yes-or-no questions about paths answer false.
 */
#include "util/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace util {

// When no absolute path can be made, the message shows the path as given.
std::string FullPath(const std::string& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

// stat follows links, so a link that points to nothing counts as missing.
bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

FileDescriptor OpenForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ThrowCannotOpen(path, errno);
    }
    return FileDescriptor(fd);
}

FileDescriptor OpenRegularFile(const std::string& path) {
    // O_NONBLOCK: opening a pipe must not wait for a writer.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        ThrowCannotOpen(path, errno);
    }
    struct stat info {};
    // Asking the descriptor and not the path ensures that the file checked is the one read, even
    // if the path is replaced meanwhile. A throw from here on closes it through `file`.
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

std::optional<std::uint64_t> RegularFileSize(const FileDescriptor& file) {
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

std::size_t ReadNext(const FileDescriptor& file, void* into, std::size_t count,
                     const std::string& path) {
    for (;;) {
        const ssize_t got = ::read(file.get(), into, count);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        // A signal that arrives before any byte is read gives EINTR, which is no failure, so the
        // read is repeated.
        if (errno != EINTR) {
            ThrowCannotOpen(path, errno);
        }
    }
}

std::size_t ReadAt(int fd, void* into, std::size_t count, std::uint64_t offset,
                   const std::string& path) {
    for (;;) {
        // pread takes its own offset and leaves the descriptor's position alone.
        const ssize_t got = ::pread(fd, into, count, static_cast<off_t>(offset));
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            ThrowCannotOpen(path, errno);
        }
    }
}

// An inode number is unique only within its device, so both must match; a path that cannot be
// examined matches nothing, not even itself.
bool SameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void RemoveFile(const std::string& path) noexcept {
    ::unlink(path.c_str());
}

} // namespace util
