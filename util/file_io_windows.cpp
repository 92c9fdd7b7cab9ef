#include "util/file_io.h"

#include "util/windows_api.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <stdexcept>
#include <windows.h>

namespace util {

namespace {

// Files are opened so that others may still read, write, rename or delete them, as on POSIX.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// The file's volume and index, which tell one file from another; nothing when it cannot be opened.
std::optional<BY_HANDLE_FILE_INFORMATION> IdentityOf(const std::string& path) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (path == StandardInputName) {
        const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
        return input != nullptr && input != INVALID_HANDLE_VALUE &&
                       ::GetFileInformationByHandle(input, &info) != 0
                   ? std::optional(info)
                   : std::nullopt;
    }
    const HANDLE file = ::CreateFileW(Utf16(path).c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    const bool known = ::GetFileInformationByHandle(file, &info) != 0;
    ::CloseHandle(file);
    return known ? std::optional(info) : std::nullopt;
}

} // namespace

std::string FullPath(const std::string& path) {
    // As on POSIX, the name stays as the user wrote it; a relative one gets the current folder in
    // front. Names relative to a drive or to the current drive's root are resolved whole.
    const auto slash = [](char c) { return c == '\\' || c == '/'; };
    const bool drive = path.size() >= 2 && path[1] == ':';
    if ((drive && path.size() >= 3 && slash(path[2])) ||
        (path.size() >= 2 && slash(path[0]) && slash(path[1]))) {
        return path;
    }
    const std::wstring wide = Utf16(path);
    if (drive || (!path.empty() && slash(path[0]))) {
        const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
        std::wstring full(length, L'\0');
        full.resize(::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr));
        return full.empty() ? path : Utf8(full);
    }
    const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(length, L'\0');
    folder.resize(::GetCurrentDirectoryW(length, folder.data()));
    if (!folder.empty() && folder.back() != L'\\') {
        folder += L'\\';
    }
    return Utf8(folder) + path;
}

bool FileExists(const std::string& path) {
    return ::GetFileAttributesW(Utf16(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(Utf16(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool SameFile(const std::string& first, const std::string& second) {
    const auto a = IdentityOf(first);
    const auto b = IdentityOf(second);
    return a && b && a->dwVolumeSerialNumber == b->dwVolumeSerialNumber &&
           a->nFileIndexHigh == b->nFileIndexHigh && a->nFileIndexLow == b->nFileIndexLow;
}

void RemoveFile(const std::string& path) noexcept {
    ::DeleteFileW(Utf16(path).c_str());
}

FileDescriptor OpenForReading(const std::string& path) {
    if (path == StandardInputName) {
        const int fd = ::_dup(0);
        if (fd < 0) {
            ThrowCannotOpen(path, errno);
        }
        ::_setmode(fd, _O_BINARY);
        return FileDescriptor(fd);
    }
    // A folder opens on POSIX and fails on reading; here it would not open at all.
    if (IsFolder(path)) {
        ThrowCannotOpen(path, EISDIR);
    }
    const HANDLE file = ::CreateFileW(Utf16(path).c_str(), GENERIC_READ, ShareAll, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ThrowCannotOpen(path, ErrnoOf(::GetLastError()));
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(file);
        ThrowCannotOpen(path, EMFILE);
    }
    return FileDescriptor(fd);
}

FileDescriptor OpenRegularFile(const std::string& path) {
    FileDescriptor file = OpenForReading(path);
    if (!RegularFileSize(file)) {
        throw std::runtime_error("Cannot open file \"" + FullPath(path) + "\". Not a regular file");
    }
    return file;
}

std::optional<std::uint64_t> RegularFileSize(const FileDescriptor& file) {
    const HANDLE handle = HandleOf(file.get());
    LARGE_INTEGER size{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || ::GetFileSizeEx(handle, &size) == 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::size_t ReadNext(const FileDescriptor& file, void* into, std::size_t count,
                     const std::string& path) {
    const int got =
        ::_read(file.get(), into, static_cast<unsigned>(std::min<std::size_t>(count, INT_MAX)));
    if (got < 0) {
        ThrowCannotOpen(path, errno);
    }
    return static_cast<std::size_t>(got);
}

std::size_t ReadAt(int fd, void* into, std::size_t count, std::uint64_t offset,
                   const std::string& path) {
    // A read at an offset moves a synchronous handle's position, which ReadNext goes on from.
    const HANDLE handle = HandleOf(fd);
    LARGE_INTEGER position{};
    ::SetFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT);
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const bool read =
        ::ReadFile(handle, into, static_cast<DWORD>(std::min<std::size_t>(count, MAXDWORD)), &got,
                   &at) != 0;
    const DWORD error = ::GetLastError();
    ::SetFilePointerEx(handle, position, nullptr, FILE_BEGIN);
    if (!read && error != ERROR_HANDLE_EOF) {
        ThrowCannotOpen(path, ErrnoOf(error));
    }
    return read ? got : 0;
}

} // namespace util
