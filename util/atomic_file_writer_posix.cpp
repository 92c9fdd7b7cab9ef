#include "util/atomic_file_writer.h"

#include "util/file_descriptor.h"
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
#include <vector>

namespace util {

namespace {

// As many links as the system follows before it gives up with ELOOP.
constexpr int MaxLinksFollowed = 40;

// A file to be synced is handed to the disk in pieces of this size as it is written, so that the
// sync at the end waits for the last piece rather than for the whole file.
constexpr std::uint64_t WriteBackPieceBytes = std::uint64_t{8} << 20;

// How much of a temporary file kept elsewhere is copied into its target at a time.
constexpr std::size_t CopyPieceBytes = std::size_t{1} << 20;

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

// A new temporary file named after `beside`, in its folder, open for writing; -1 with errno set
// when none can be made. `name` is set to its path, or cleared.
int CreateTemporary(const std::string& beside, std::string& name, mode_t mode) {
    for (int attempt = 0;; ++attempt) {
        name = TemporaryNameFor(beside);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST || attempt >= 100) {
            const int error = errno;
            name.clear();
            errno = error;
            return -1;
        }
    }
}

// Gives the new file the rights of the file it replaces. Where the file system cannot (some
// removable disks), the new file is accepted only when it is open to nobody the old one was not.
bool KeepsRights(int fd, mode_t old) {
    if (::fchmod(fd, old & 07777) == 0) {
        return true;
    }
    const int error = errno;
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_mode & ~old & 0777) == 0) {
        return true;
    }
    errno = error;
    return false;
}

// Waits until the folder holding `path` has recorded its entries. A folder that cannot be opened
// for reading (rights of writing and searching only) is left to the system.
void SyncFolderOf(const std::string& path) {
    const FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0 && ::fsync(folder.get()) != 0 && errno != EINVAL) {
        ThrowWriteError();
    }
}

void WriteAll(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowWriteError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
}

// In a folder with the sticky bit only the owner of a file or of the folder may replace the file,
// however the file's own rights read.
bool FolderKeepsOthersFiles(const std::string& target, const struct stat& file) {
    struct stat folder {};
    const uid_t user = ::geteuid();
    return ::stat(FolderOf(target).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
           user != 0 && file.st_uid != user && folder.st_uid != user;
}

// Asks the disk to start taking bytes [offset, offset + count) of the file, without waiting; a
// hint, as the sync that follows reports any failure.
void StartWriteBack(int fd, std::uint64_t offset, std::uint64_t count) {
#if defined(__linux__) && defined(SYNC_FILE_RANGE_WRITE)
    ::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(count),
                      SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
    (void)offset;
    (void)count;
#endif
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
        openElsewhere(EACCES);
        return;
    }
    m_fd = CreateTemporary(m_target, m_temporary, 0666);
    if (m_fd < 0) {
        const int error = errno;
        // A folder closed to new files still lets a writable file be written as it stands.
        if (exists && (error == EACCES || error == EPERM)) {
            openElsewhere(error);
            return;
        }
        ThrowCannotCreate(m_path, error);
    }
    if (exists && !KeepsRights(m_fd, existing.st_mode)) {
        const int error = errno;
        discard();
        ThrowCannotCreate(m_path, error);
    }
}

void AtomicFileWriter::openElsewhere(int error) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (!ec) {
        const std::string name = std::filesystem::path(m_target).filename().string();
        // Only this user reads it there; the target keeps its own rights.
        m_fd = CreateTemporary((folder / name).string(), m_temporary, 0600);
    }
    if (m_fd < 0) {
        ThrowCannotCreate(m_path, error);
    }
    m_elsewhere = true;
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
        m_written += static_cast<std::uint64_t>(written);
    }
    // A file kept elsewhere is synced only where it ends up.
    if (m_durability != Durability::Unsynced && !m_elsewhere &&
        m_written - m_writeBackAsked >= WriteBackPieceBytes) {
        StartWriteBack(m_fd, m_writeBackAsked, m_written - m_writeBackAsked);
        m_writeBackAsked = m_written;
    }
}

void AtomicFileWriter::complete() {
    if (m_complete) {
        return;
    }
    // A file kept elsewhere is synced where it ends up, in copyIntoTarget().
    if (m_durability != Durability::Unsynced && !m_elsewhere && ::fsync(m_fd) != 0) {
        ThrowWriteError();
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        ThrowWriteError();
    }
    m_complete = true;
}

void AtomicFileWriter::commit() {
    complete();
    if (m_elsewhere) {
        copyIntoTarget();
        ::unlink(m_temporary.c_str());
    } else if (!m_temporary.empty()) {
        if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
            ThrowCannotCreate(m_path, errno);
        }
        if (m_durability == Durability::Synced) {
            SyncFolderOf(m_target);
        }
    }
    m_committed = true;
}

void AtomicFileWriter::copyIntoTarget() {
    const FileDescriptor source(::open(m_temporary.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat complete {};
    if (source.get() < 0 || ::fstat(source.get(), &complete) != 0) {
        ThrowWriteError();
    }
    // Read access lets the C library reserve room on file systems that cannot do it themselves.
    const bool readable = ::faccessat(AT_FDCWD, m_target.c_str(), R_OK, AT_EACCESS) == 0;
    const FileDescriptor target(
        ::open(m_target.c_str(), (readable ? O_RDWR : O_WRONLY) | O_NOCTTY | O_CLOEXEC));
    struct stat old {};
    if (target.get() < 0 || ::fstat(target.get(), &old) != 0) {
        ThrowCannotCreate(m_path, errno);
    }
    // With the room reserved first, a full disk fails here, while the old content is still whole.
    if (complete.st_size > 0) {
        const int error = ::posix_fallocate(target.get(), 0, complete.st_size);
        if (error != 0) {
            if (::ftruncate(target.get(), old.st_size) != 0) {
                ThrowWriteError();
            }
            ThrowCannotCreate(m_path, error);
        }
    }
    std::vector<char> piece(CopyPieceBytes);
    for (off_t offset = 0; offset < complete.st_size;) {
        const std::size_t got = ReadAt(source.get(), piece.data(), piece.size(),
                                       static_cast<std::uint64_t>(offset), m_temporary);
        if (got == 0) {
            ThrowWriteError();
        }
        WriteAll(target.get(), std::string_view(piece.data(), got), offset);
        offset += static_cast<off_t>(got);
    }
    if (::ftruncate(target.get(), complete.st_size) != 0 ||
        (m_durability != Durability::Unsynced && ::fsync(target.get()) != 0)) {
        ThrowWriteError();
    }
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
