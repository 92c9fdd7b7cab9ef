#include "util/atomic_file_writer.h"

#include "util/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace util {

namespace {

// As many links as the system follows before it gives up with ELOOP.
constexpr int MaxLinksFollowed = 40;

[[noreturn]] void ThrowCannotCreate(const std::string& path, int error) {
    throw std::runtime_error("Cannot create file \"" + FullPath(path) + "\". " +
                             SystemReason(error));
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The path that a write to `path` reaches: symbolic links are followed, also one that points to
// nothing yet, so that the file it points to is written and the link stays.
std::string FinalTarget(const std::string& path) {
    std::filesystem::path current = path;
    for (int followed = 0; followed <= MaxLinksFollowed; ++followed) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, ec))) {
            return current.string();
        }
        const std::filesystem::path next = std::filesystem::read_symlink(current, ec);
        if (ec) {
            return current.string();
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    ThrowCannotCreate(path, ELOOP);
}

// A new name beside `target`, no longer than a name may be in its folder: the target's name cut
// where needed (never inside a UTF-8 letter), then ".tmp-<pid>-<count>".
std::string TemporaryNameFor(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const std::string suffix =
        ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const std::filesystem::path path(target);
    const long limit = ::pathconf(FolderOf(target).c_str(), _PC_NAME_MAX);
    const std::size_t maxName = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
    std::string name = path.filename().string();
    std::size_t keep = std::min(name.size(), maxName > suffix.size() ? maxName - suffix.size() : 0);
    while (keep > 0 && keep < name.size() &&
           (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    name.resize(keep);
    return (path.parent_path() / (name + suffix)).string();
}

// In a folder with the sticky bit only the owner of a file or of the folder may replace the file,
// however the file's own rights read.
bool FolderKeepsOthersFiles(const std::string& target, const struct stat& file) {
    struct stat folder {};
    const uid_t user = ::geteuid();
    return ::stat(FolderOf(target).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
           user != 0 && file.st_uid != user && folder.st_uid != user;
}

// A write to a pipe whose reader has gone fails with EPIPE instead of ending the program.
ssize_t WriteWithoutBrokenPipeSignal(int fd, std::string_view bytes) {
    sigset_t brokenPipe;
    sigset_t previous;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &previous);
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    const int error = errno;
    if (written < 0 && error == EPIPE && sigismember(&previous, SIGPIPE) == 0) {
        const timespec noWait{};
        sigtimedwait(&brokenPipe, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path, Durability durability)
    : m_path(path), m_target(FinalTarget(path)), m_durability(durability) {
    struct stat existing {};
    const bool exists = ::stat(m_target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        ThrowCannotCreate(m_path, errno);
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        openInPlace();
        m_pipe = S_ISFIFO(existing.st_mode);
        m_durability = Durability::Unsynced; // a device or a pipe has nothing to sync
        return;
    }
    // Replacing the file must not get past what its own rights say.
    if (exists && ::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0) {
        ThrowCannotCreate(m_path, errno);
    }
    if (exists && FolderKeepsOthersFiles(m_target, existing)) {
        openInPlace();
        return;
    }
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_temporary = TemporaryNameFor(m_target);
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0 || (errno == EEXIST && attempt < 100)) {
            continue;
        }
        const int error = errno;
        m_temporary.clear();
        // A folder closed to new files still lets a writable file be written as it stands.
        if (exists && (error == EACCES || error == EPERM)) {
            openInPlace();
            return;
        }
        ThrowCannotCreate(m_path, error);
    }
    if (exists) {
        ::fchmod(m_fd, existing.st_mode & 07777);
    }
}

void AtomicFileWriter::openInPlace() {
    // Without O_NONBLOCK, opening a pipe that nobody reads would wait for a reader for ever.
    m_fd = ::open(m_target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) {
        ThrowCannotCreate(m_path, errno);
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
}

void AtomicFileWriter::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = m_pipe ? WriteWithoutBrokenPipeSignal(m_fd, bytes)
                                       : ::write(m_fd, bytes.data(), bytes.size());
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
    if (m_durability == Durability::Synced && ::fsync(m_fd) != 0) {
        ThrowWriteError();
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        ThrowWriteError();
    }
    if (!m_temporary.empty() && ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        ThrowCannotCreate(m_path, errno);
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

} // namespace util
