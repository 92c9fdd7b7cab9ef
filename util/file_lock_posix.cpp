#include "util/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace util {

FileLock::FileLock(const std::string& path, const std::function<void()>& beforeWaiting) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    }
    if (fd < 0) {
        return;
    }
    if (beforeWaiting && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_handle = fd;
        return;
    }
    if (beforeWaiting && errno == EWOULDBLOCK) {
        beforeWaiting();
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd);
            return;
        }
    }
    m_handle = fd;
}

FileLock::~FileLock() {
    if (held()) {
        ::close(static_cast<int>(m_handle)); // closing the last descriptor lets the lock go
    }
}

} // namespace util
