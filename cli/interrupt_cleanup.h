#pragma once

#include <cstddef>
#include <string>

namespace cli {

// From here on, an interrupt (SIGINT), SIGTERM or SIGHUP first removes the temporary files that
// live TemporaryFileGuards name, then ends the process as the signal would have. Signals that
// were ignored when the program started stay ignored. On Windows the same holds for Ctrl-C,
// Ctrl-Break and closing the console window. On POSIX a write past the file size limit fails
// as a full disk does, rather than ending the process with SIGXFSZ.
void InstallInterruptCleanup();

// Names a temporary file to remove should the process be ended by one of those signals, for as
// long as the guard lives. At most MaxGuards live at once; beyond that a file is not guarded.
class TemporaryFileGuard {
public:
    static constexpr int MaxGuards = 64;

    explicit TemporaryFileGuard(const std::string& path);
    ~TemporaryFileGuard();
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

private:
    int m_slot = -1; // -1 when no slot was free or the path was too long
};

// Lives while a temporary file is created and guarded, or while files are put in place together,
// so that the cleanup cannot come in between:
// the calling thread holds those signals back, and a handler running elsewhere waits for the
// guard (a moment at most) before it removes the files. A signal that came meanwhile to this
// thread arrives at the end.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    // The calling thread's signal mask from before, on POSIX, where it is a sigset_t.
    alignas(std::max_align_t) unsigned char m_previous[128];
};

} // namespace cli
