#include "util/atomic_file_writer_system.h"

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

namespace util::atomic_file_writer_system {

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

// A new file named after `beside`, in its folder, open for writing; -1 with `error` set when none
// can be made.
int CreateNamedAfter(const std::string& beside, std::string& name, mode_t mode, int& error) {
    for (int attempt = 0;; ++attempt) {
        name = TemporaryNameFor(beside);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST || attempt >= 100) {
            error = errno;
            name.clear();
            return -1;
        }
    }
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

TargetKind CheckTarget(const std::string& path, const std::string& target) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) != 0) {
        if (errno != ENOENT) {
            ThrowCannotCreate(path, errno);
        }
        return TargetKind::Missing;
    }
    // A folder is refused when it is opened for writing in place.
    if (!S_ISREG(existing.st_mode)) {
        return TargetKind::Other;
    }
    // Replacing the file must not get past what its own rights say.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        ThrowCannotCreate(path, errno);
    }
    return TargetKind::RegularFile;
}

bool FolderKeepsFile(const std::string& target) {
    struct stat file {};
    struct stat folder {};
    const uid_t user = ::geteuid();
    return ::stat(target.c_str(), &file) == 0 && ::stat(FolderOf(target).c_str(), &folder) == 0 &&
           (folder.st_mode & S_ISVTX) != 0 && user != 0 && file.st_uid != user &&
           folder.st_uid != user;
}

int OpenInPlace(const std::string& path, const std::string& target, bool& pipe) {
    // Without O_NONBLOCK, opening a pipe that nobody reads would wait for a reader for ever.
    const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        ThrowCannotCreate(path, errno);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat opened {};
    pipe = ::fstat(fd, &opened) == 0 && S_ISFIFO(opened.st_mode);
    return fd;
}

int CreateTemporary(const std::string& target, bool elsewhere, std::string& name, int& error) {
    if (!elsewhere) {
        return CreateNamedAfter(target, name, 0666, error);
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = ec.value();
        name.clear();
        return -1;
    }
    // Only this user reads it there; the target keeps its own rights.
    return CreateNamedAfter((folder / std::filesystem::path(target).filename()).string(), name,
                            0600, error);
}

// Where the file system cannot give the new file the old one's rights (some removable disks), it
// is accepted only when it is open to nobody the old one was not.
int KeepRights(int fd, const std::string& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) {
        return errno;
    }
    if (::fchmod(fd, old.st_mode & 07777) == 0) {
        return 0;
    }
    const int error = errno;
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_mode & ~old.st_mode & 0777) == 0) {
        return 0;
    }
    return error;
}

std::size_t WriteSome(int fd, std::string_view bytes, bool pipe) {
    for (;;) {
        const ssize_t written = pipe ? WriteWithoutBrokenPipeSignal(fd, bytes)
                                     : ::write(fd, bytes.data(), bytes.size());
        if (written >= 0) {
            return static_cast<std::size_t>(written);
        }
        if (errno != EINTR) {
            ThrowWriteError();
        }
    }
}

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

bool SyncFile(int fd) {
    return ::fsync(fd) == 0;
}

bool CloseFile(int fd) {
    return ::close(fd) == 0;
}

int ReplaceTarget(const std::string& temporary, const std::string& target, bool) {
    return ::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
}

// A folder that cannot be opened for reading (rights of writing and searching only) is left to
// the system.
void SyncFolderOf(const std::string& target) {
    const FileDescriptor folder(
        ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0 && ::fsync(folder.get()) != 0 && errno != EINVAL) {
        ThrowWriteError();
    }
}

int OpenExisting(const std::string& name, Access access, int& error) {
    int flags = O_RDONLY;
    if (access == Access::Write) {
        // Read access lets the C library reserve room on file systems that cannot do it
        // themselves.
        const bool readable = ::faccessat(AT_FDCWD, name.c_str(), R_OK, AT_EACCESS) == 0;
        flags = (readable ? O_RDWR : O_WRONLY) | O_NOCTTY;
    }
    const int fd = ::open(name.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
    }
    return fd;
}

int SizeOf(int fd, std::uint64_t& size) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return errno;
    }
    size = static_cast<std::uint64_t>(status.st_size);
    return 0;
}

int ReserveRoom(int fd, std::uint64_t size, std::uint64_t oldSize) {
    if (size == 0) {
        return 0;
    }
    const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(size));
    // What a failed reservation added to the file goes again.
    if (error != 0 && ::ftruncate(fd, static_cast<off_t>(oldSize)) != 0) {
        ThrowWriteError();
    }
    return error;
}

void WriteAt(int fd, std::string_view bytes, std::uint64_t offset) {
    while (!bytes.empty()) {
        const ssize_t written =
            ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowWriteError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
}

bool CutTo(int fd, std::uint64_t size) {
    return ::ftruncate(fd, static_cast<off_t>(size)) == 0;
}

} // namespace util::atomic_file_writer_system
