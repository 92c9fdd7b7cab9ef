#include "util/atomic_file_writer_system.h"

#include "util/file_io.h"
#include "util/windows_api.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <stdexcept>
#include <windows.h>

namespace util::atomic_file_writer_system {

namespace {

// The longest name a folder takes, in UTF-16 units.
constexpr std::size_t MaxNameUnits = 255;

[[noreturn]] void ThrowCannotCreate(const std::string& path, int error) {
    throw std::runtime_error("Cannot create file \"" + FullPath(path) + "\". " +
                             SystemReason(error));
}

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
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

// A new file named after `beside`, in its folder, open for writing; -1 with `error` set when none
// can be made.
int CreateNamedAfter(const std::string& beside, std::string& name, int& error) {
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
                error = EMFILE;
            }
            return fd;
        }
        const DWORD failure = ::GetLastError();
        if (failure != ERROR_FILE_EXISTS || attempt >= 100) {
            error = ErrnoOf(failure);
            name.clear();
            return -1;
        }
    }
}

} // namespace

std::string FinalTarget(const std::string& path) {
    return path;
}

TargetKind CheckTarget(const std::string& path, const std::string& target) {
    const HANDLE file = ::CreateFileW(Utf16(target).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return TargetKind::Missing;
        }
        ThrowCannotCreate(path, ErrnoOf(error));
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool onDisk =
        ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) != 0;
    ::CloseHandle(file);
    if (!onDisk) {
        return TargetKind::Other;
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ThrowCannotCreate(path, EISDIR);
    }
    // A read-only file is refused, as a file whose rights refuse writing is on POSIX.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        ThrowCannotCreate(path, EACCES);
    }
    return TargetKind::RegularFile;
}

bool FolderKeepsFile(const std::string&) {
    return false;
}

int OpenInPlace(const std::string& path, const std::string& target, bool& pipe) {
    const HANDLE file =
        ::CreateFileW(Utf16(target).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ThrowCannotCreate(path, ErrnoOf(::GetLastError()));
    }
    // A file is emptied first, as a plain save does; a device or a pipe has nothing to empty.
    if (::GetFileType(file) == FILE_TYPE_DISK && ::SetEndOfFile(file) == 0) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        ThrowCannotCreate(path, ErrnoOf(error));
    }
    pipe = false; // a write to a pipe without a reader fails here without a signal
    const int fd = DescriptorOf(file);
    if (fd < 0) {
        ThrowCannotCreate(path, EMFILE);
    }
    return fd;
}

int CreateTemporary(const std::string& target, bool elsewhere, std::string& name, int& error) {
    if (!elsewhere) {
        return CreateNamedAfter(target, name, error);
    }
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) {
        error = ENOENT;
        name.clear();
        return -1;
    }
    const std::size_t slash = target.find_last_of("\\/");
    return CreateNamedAfter(Utf8(std::wstring_view(folder, length)) +
                                target.substr(slash == std::string::npos ? 0 : slash + 1),
                            name, error);
}

// A new file takes the rights of its folder, as the file it replaces did.
int KeepRights(int, const std::string&) {
    return 0;
}

std::size_t WriteSome(int fd, std::string_view bytes, bool) {
    const unsigned piece = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX));
    const int written = ::_write(fd, bytes.data(), piece);
    if (written <= 0) {
        ThrowWriteError();
    }
    return static_cast<std::size_t>(written);
}

// Windows has no hint of the kind; the sync takes the whole file.
void StartWriteBack(int, std::uint64_t, std::uint64_t) {}

bool SyncFile(int fd) {
    return ::_commit(fd) == 0;
}

bool CloseFile(int fd) {
    return ::_close(fd) == 0;
}

int ReplaceTarget(const std::string& temporary, const std::string& target, bool durable) {
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
    if (::MoveFileExW(Utf16(temporary).c_str(), Utf16(target).c_str(), flags) == 0) {
        return ErrnoOf(::GetLastError());
    }
    return 0;
}

// A durable ReplaceTarget has recorded the new name already.
void SyncFolderOf(const std::string&) {}

int OpenExisting(const std::string& name, Access access, int& error) {
    const bool read = access == Access::Read;
    const HANDLE file = ::CreateFileW(Utf16(name).c_str(), read ? GENERIC_READ : GENERIC_WRITE,
                                      read ? FILE_SHARE_READ | FILE_SHARE_DELETE : FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = ErrnoOf(::GetLastError());
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file),
                                     (read ? _O_RDONLY : _O_WRONLY) | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(file);
        error = EMFILE;
    }
    return fd;
}

int SizeOf(int fd, std::uint64_t& size) {
    LARGE_INTEGER value{};
    if (::GetFileSizeEx(HandleOf(fd), &value) == 0) {
        return ErrnoOf(::GetLastError());
    }
    size = static_cast<std::uint64_t>(value.QuadPart);
    return 0;
}

// A reservation below the old end would cut the file, so it covers both.
int ReserveRoom(int fd, std::uint64_t size, std::uint64_t oldSize) {
    FILE_ALLOCATION_INFO room{};
    room.AllocationSize.QuadPart = static_cast<LONGLONG>(std::max(size, oldSize));
    if (::SetFileInformationByHandle(HandleOf(fd), FileAllocationInfo, &room, sizeof room) == 0) {
        return ErrnoOf(::GetLastError());
    }
    return 0;
}

void WriteAt(int fd, std::string_view bytes, std::uint64_t offset) {
    while (!bytes.empty()) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        if (::WriteFile(HandleOf(fd), bytes.data(), piece, &written, &at) == 0 || written == 0) {
            ThrowWriteError();
        }
        bytes.remove_prefix(written);
        offset += written;
    }
}

bool CutTo(int fd, std::uint64_t size) {
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    const HANDLE file = HandleOf(fd);
    return ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) != 0 && ::SetEndOfFile(file) != 0;
}

} // namespace util::atomic_file_writer_system
