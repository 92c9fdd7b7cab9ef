#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace util {

// An advisory lock on the file at `path`, created when missing, held while this lives: a second
// FileLock on that file, in this process or another, waits until the first one goes. Programs
// that take no lock are not kept out. When the lock file can neither be opened nor created (a
// folder that takes no new files), no lock is taken, since no writer can take one there either.
class FileLock {
public:
    // `beforeWaiting`, when given, is called once should another hold the lock, before this one
    // waits for it, so that the user can be told what the program waits for.
    explicit FileLock(const std::string& path, const std::function<void()>& beforeWaiting = {});
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Whether the lock is held.
    bool held() const { return m_handle != NoHandle; }

private:
    static constexpr std::intptr_t NoHandle = -1;

    std::intptr_t m_handle = NoHandle; // a file descriptor on POSIX, a HANDLE on Windows
};

} // namespace util
