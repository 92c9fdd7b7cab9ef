#include "util/file_lock.h"

#include "util/windows_api.h"

#include <windows.h>

namespace util {

FileLock::FileLock(const std::string& path, const std::function<void()>& beforeWaiting) {
    const HANDLE file = ::CreateFileW(Utf16(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    // The first byte stands for the whole file; the call waits while another holds it.
    OVERLAPPED whole{};
    if (beforeWaiting) {
        if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                         &whole) != 0) {
            m_handle = reinterpret_cast<std::intptr_t>(file);
            return;
        }
        if (::GetLastError() == ERROR_LOCK_VIOLATION) {
            beforeWaiting();
        }
    }
    if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole) == 0) {
        ::CloseHandle(file);
        return;
    }
    m_handle = reinterpret_cast<std::intptr_t>(file);
}

FileLock::~FileLock() {
    if (held()) {
        // Closing the handle lets the lock go.
        ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    }
}

} // namespace util
