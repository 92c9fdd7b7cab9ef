#include "cli/guarded_files.h"
#include "cli/interrupt_cleanup.h"

#include <csignal>
#include <pthread.h>
#include <unistd.h>

namespace cli {

namespace {

constexpr int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t CleanedSignalSet() {
    sigset_t set;
    ::sigemptyset(&set);
    for (const int signal : CleanedSignals) {
        ::sigaddset(&set, signal);
    }
    return set;
}

extern "C" void RemoveTemporaryFilesAndDie(int signal) {
    RemoveGuardedFiles([](const char* path) { ::unlink(path); });
    // The handler was reset to the default on entry; the signal is delivered once it returns.
    ::raise(signal);
}

} // namespace

void InstallInterruptCleanup() {
    // Past a file size limit the system would end the program with SIGXFSZ, leaving the temporary
    // file; ignored, the write fails instead (EFBIG) and the failure removes the file.
    ::signal(SIGXFSZ, SIG_IGN);
    for (const int signal : CleanedSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryFilesAndDie;
        action.sa_flags = SA_RESETHAND;
        action.sa_mask = CleanedSignalSet();
        ::sigaction(signal, &action, nullptr);
    }
}

InterruptsHeld::InterruptsHeld() {
    static_assert(sizeof(sigset_t) <= sizeof m_previous);
    // This thread takes no signal meanwhile; one that another thread takes waits at the gate.
    const sigset_t held = CleanedSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &held, reinterpret_cast<sigset_t*>(m_previous));
    BeginCreating();
}

InterruptsHeld::~InterruptsHeld() {
    EndCreating();
    ::pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(m_previous), nullptr);
}

} // namespace cli
