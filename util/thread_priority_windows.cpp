#include "util/thread_priority.h"

#include <windows.h>

namespace util {

// Windows counts priority upwards and nice values count downwards, so current() gives the thread
// priority negated. A thread of a normal process may always raise its priority back.
int ThreadPriority::current() {
    return -::GetThreadPriority(::GetCurrentThread());
}

void ThreadPriority::lower() {
    m_before = current();
    m_lowered = m_before < -THREAD_PRIORITY_LOWEST &&
                ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_LOWEST) != 0;
}

void ThreadPriority::restore() {
    if (m_lowered) {
        ::SetThreadPriority(::GetCurrentThread(), -m_before);
        m_lowered = false;
    }
}

} // namespace util
