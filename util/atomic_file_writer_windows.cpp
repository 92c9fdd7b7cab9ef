#include "util/atomic_file_writer.h"

#include "util/file_io.h"
#include "util/windows_api.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <stdexcept>
#include <vector>
#include <windows.h>

namespace util {

namespace {

// The longest name a folder takes, in UTF-16 units.
constexpr std::size_t MaxNameUnits = 255;

// How much of a temporary file kept elsewhere is copied into its target at a time.
constexpr DWORD CopyPieceBytes = DWORD{1} << 20;

// What the target is; `Other` stands for a device or a pipe, which are written in place.
enum class TargetKind { Missing, RegularFile, ReadOnlyFile, Folder, Other };

[[noreturn]] void ThrowCannotCreate(const std::string& path, int error) {
    throw std::runtime_error("Cannot create file \"" + FullPath(path) + "\". " +
                             SystemReason(error));
}

TargetKind KindOf(const std::string& path) {
    const HANDLE file = ::CreateFileW(Utf16(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return TargetKind::Missing;
        }
        ThrowCannotCreate(path, ErrnoOf(error));
    }
    TargetKind kind = TargetKind::Other;
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) != 0) {
        kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0  ? TargetKind::Folder
               : (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? TargetKind::ReadOnlyFile
                                                                        : TargetKind::RegularFile;
    }
    ::CloseHandle(file);
    return kind;
}

// A new name beside `target`: the target's name cut where needed (never inside a character),
// then ".tmp-<process>-<count>".
std::string TemporaryNameFor(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const std::wstring suffix =
        L".tmp-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
    const std::size_t slash = target.find_last_of("\\/");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::wstring name = Utf16(std::string_view(target).substr(nameStart));
    std::size_t keep = std::min(name.size(), MaxNameUnits - suffix.size());
    if (keep > 0 && keep < name.size() && IS_LOW_SURROGATE(name[keep])) {
        --keep;
    }
    name.resize(keep);
    return target.substr(0, nameStart) + Utf8(name + suffix);
}

int DescriptorOf(HANDLE file) {
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(file);
    }
    return fd;
}

// A new temporary file named after `beside`, in its folder, open for writing; -1 when none can be
// made, with `error` set to the system's reason. `name` is set to its path, or cleared.
int CreateTemporary(const std::string& beside, std::string& name, DWORD& error) {
    for (int attempt = 0;; ++attempt) {
        name = TemporaryNameFor(beside);
        // Others may delete it while it is open, so that an interrupt can remove it at once.
        const HANDLE file =
            ::CreateFileW(Utf16(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            const int fd = DescriptorOf(file);
            if (fd < 0) {
                ::DeleteFileW(Utf16(name).c_str());
                name.clear();
                error = ERROR_TOO_MANY_OPEN_FILES;
            }
            return fd;
        }
        error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS || attempt >= 100) {
            name.clear();
            return -1;
        }
    }
}

// Closes a handle when it goes.
class HandleCloser {
public:
    explicit HandleCloser(HANDLE handle) : m_handle(handle) {}
    ~HandleCloser() {
        if (m_handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(m_handle);
        }
    }
    HandleCloser(const HandleCloser&) = delete;
    HandleCloser& operator=(const HandleCloser&) = delete;

private:
    HANDLE m_handle;
};

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path, Durability durability)
    : m_path(path), m_target(path), m_durability(durability) {
    const TargetKind kind = KindOf(m_target);
    if (kind == TargetKind::Folder) {
        ThrowCannotCreate(m_path, EISDIR);
    }
    if (kind == TargetKind::Other) {
        openInPlace();
        m_durability = Durability::Unsynced; // a device or a pipe has nothing to sync
        return;
    }
    // A read-only file is refused, as a file whose rights refuse writing is on POSIX.
    if (kind == TargetKind::ReadOnlyFile) {
        ThrowCannotCreate(m_path, EACCES);
    }
    const bool exists = kind == TargetKind::RegularFile;
    DWORD error = 0;
    m_fd = CreateTemporary(m_target, m_temporary, error);
    if (m_fd < 0) {
        // A folder closed to new files still lets a writable file be written as it stands.
        if (exists && error == ERROR_ACCESS_DENIED) {
            openElsewhere(EACCES);
            return;
        }
        ThrowCannotCreate(m_path, ErrnoOf(error));
    }
}

void AtomicFileWriter::openElsewhere(int error) {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length > 0 && length <= MAX_PATH) {
        const std::size_t slash = m_target.find_last_of("\\/");
        const std::string name = m_target.substr(slash == std::string::npos ? 0 : slash + 1);
        DWORD ignored = 0;
        m_fd =
            CreateTemporary(Utf8(std::wstring_view(folder, length)) + name, m_temporary, ignored);
    }
    if (m_fd < 0) {
        ThrowCannotCreate(m_path, error);
    }
    m_elsewhere = true;
}

void AtomicFileWriter::openInPlace() {
    const HANDLE file =
        ::CreateFileW(Utf16(m_target).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ThrowCannotCreate(m_path, ErrnoOf(::GetLastError()));
    }
    // A file is emptied first, as a plain save does; a device or a pipe has nothing to empty.
    if (::GetFileType(file) == FILE_TYPE_DISK && ::SetEndOfFile(file) == 0) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        ThrowCannotCreate(m_path, ErrnoOf(error));
    }
    m_fd = DescriptorOf(file);
    if (m_fd < 0) {
        ThrowCannotCreate(m_path, EMFILE);
    }
}

void AtomicFileWriter::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const unsigned piece = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX));
        const int written = ::_write(m_fd, bytes.data(), piece);
        if (written <= 0) {
            ThrowWriteError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void AtomicFileWriter::complete() {
    if (m_complete) {
        return;
    }
    // A file kept elsewhere is synced where it ends up, in copyIntoTarget().
    if (m_durability != Durability::Unsynced && !m_elsewhere && ::_commit(m_fd) != 0) {
        ThrowWriteError();
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::_close(fd) != 0) {
        ThrowWriteError();
    }
    m_complete = true;
}

void AtomicFileWriter::commit() {
    complete();
    if (m_elsewhere) {
        copyIntoTarget();
        ::DeleteFileW(Utf16(m_temporary).c_str());
        m_committed = true;
        return;
    }
    const DWORD flags = MOVEFILE_REPLACE_EXISTING |
                        (m_durability != Durability::Unsynced ? MOVEFILE_WRITE_THROUGH : 0);
    if (!m_temporary.empty() &&
        ::MoveFileExW(Utf16(m_temporary).c_str(), Utf16(m_target).c_str(), flags) == 0) {
        ThrowCannotCreate(m_path, ErrnoOf(::GetLastError()));
    }
    m_committed = true;
}

void AtomicFileWriter::copyIntoTarget() {
    const HANDLE source =
        ::CreateFileW(Utf16(m_temporary).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const HandleCloser closeSource(source);
    LARGE_INTEGER size{};
    if (source == INVALID_HANDLE_VALUE || ::GetFileSizeEx(source, &size) == 0) {
        ThrowWriteError();
    }
    const HANDLE target = ::CreateFileW(Utf16(m_target).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const HandleCloser closeTarget(target);
    LARGE_INTEGER old{};
    if (target == INVALID_HANDLE_VALUE || ::GetFileSizeEx(target, &old) == 0) {
        ThrowCannotCreate(m_path, ErrnoOf(::GetLastError()));
    }
    // With the room reserved first, a full disk fails here, while the old content is still whole.
    // A reservation below the old end would cut the file, so it covers both.
    FILE_ALLOCATION_INFO room{};
    room.AllocationSize.QuadPart = std::max(size.QuadPart, old.QuadPart);
    if (::SetFileInformationByHandle(target, FileAllocationInfo, &room, sizeof room) == 0) {
        ThrowCannotCreate(m_path, ErrnoOf(::GetLastError()));
    }
    std::vector<char> piece(CopyPieceBytes);
    for (;;) {
        DWORD got = 0;
        if (::ReadFile(source, piece.data(), CopyPieceBytes, &got, nullptr) == 0) {
            ThrowWriteError();
        }
        if (got == 0) {
            break;
        }
        DWORD written = 0;
        if (::WriteFile(target, piece.data(), got, &written, nullptr) == 0 || written != got) {
            ThrowWriteError();
        }
    }
    if (::SetEndOfFile(target) == 0 ||
        (m_durability != Durability::Unsynced && ::FlushFileBuffers(target) == 0)) {
        ThrowWriteError();
    }
}

void AtomicFileWriter::discard() noexcept {
    if (m_fd >= 0) {
        ::_close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::DeleteFileW(Utf16(m_temporary).c_str());
    }
}

} // namespace util
