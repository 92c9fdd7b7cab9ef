/*
 * Lowers and restores one thread through its nice value. lower() records the value and whether the
 * change succeeded, and restore() acts on that record, so both must run on the same thread.
 */
#include "util/thread_priority.h"

#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace util {

namespace {

constexpr int LowestPriorityNice = 19;

id_t ThisThread() {
    return static_cast<id_t>(::syscall(SYS_gettid));
}

// Whether this process may set a nice value as low as `nice` again.
bool MayRaiseTo(int nice) {
    if (::geteuid() == 0) {
        return true;
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_NICE, &limit) != 0) {
        return false;
    }
    const rlim_t ceiling = limit.rlim_cur == RLIM_INFINITY ? 40 : limit.rlim_cur;
    // The limit counts from 20 downwards: 30 permits nice values down to -10, while 0 gives 20 and
    // so refuses a thread at nice 0.
    return 20 - static_cast<long>(ceiling) <= nice;
}

} // namespace

int ThreadPriority::current() {
    errno = 0;
    return ::getpriority(PRIO_PROCESS, ThisThread());
}

void ThreadPriority::lower() {
    m_before = current();
    m_lowered = false;
    if (m_before < LowestPriorityNice && MayRaiseTo(m_before)) {
        m_lowered = ::setpriority(PRIO_PROCESS, ThisThread(), LowestPriorityNice) == 0;
    }
}

void ThreadPriority::restore() {
    if (m_lowered) {
        ::setpriority(PRIO_PROCESS, ThisThread(), m_before);
        m_lowered = false;
    }
}

} // namespace util
