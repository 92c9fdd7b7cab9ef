#include "util/atomic_file_writer.h"

#include "util/file_io.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace util {

namespace {

[[noreturn]] void ThrowCannotCreate(const std::string& path, int error) {
    throw std::runtime_error("Cannot create file \"" + FullPath(path) + "\". " +
                             SystemReason(error));
}

std::string TemporaryNameFor(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    return target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// A symbolic link is followed, so that the file it points to is replaced and the link stays.
std::string ResolveLink(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        std::error_code ec;
        auto resolved = std::filesystem::canonical(path, ec);
        if (!ec) {
            return resolved.string();
        }
    }
    return path;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path, Durability durability)
    : m_target(ResolveLink(path)), m_durability(durability) {
    struct stat existing {};
    const bool exists = ::stat(m_target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        m_fd = ::open(m_target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (m_fd < 0) {
            ThrowCannotCreate(path, errno);
        }
        return;
    }
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_temporary = TemporaryNameFor(m_target);
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && (errno != EEXIST || attempt > 100)) {
            ThrowCannotCreate(path, errno);
        }
    }
    if (exists) {
        ::fchmod(m_fd, existing.st_mode & 07777);
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    if (!m_committed) {
        discard();
    }
}

void AtomicFileWriter::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowWriteError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void AtomicFileWriter::commit() {
    if (m_temporary.empty()) {
        const int fd = m_fd;
        m_fd = -1;
        m_committed = true;
        if (::close(fd) != 0) {
            ThrowWriteError();
        }
        return;
    }
    if (m_durability == Durability::Synced && ::fsync(m_fd) != 0) {
        ThrowWriteError();
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        ThrowWriteError();
    }
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        ThrowCannotCreate(m_target, errno);
    }
    m_committed = true;
}

void AtomicFileWriter::discard() noexcept {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
    }
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
    AtomicFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}

} // namespace util
