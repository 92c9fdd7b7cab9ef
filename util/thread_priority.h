#pragma once

namespace util {

// Lowers the calling thread's scheduling priority to the lowest level while a long run keeps the
// user waiting, and puts it back afterwards. The priority is only lowered when the process is
// allowed to raise it again, so a thread never stays lowered after restore().
class ThreadPriority {
public:
    void lower();
    void restore();

    // The calling thread's nice value: the higher, the lower its priority.
    static int current();

private:
    bool m_lowered = false;
    int m_before = 0;
};

} // namespace util
