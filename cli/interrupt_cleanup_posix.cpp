#include "cli/interrupt_cleanup.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace cli {

namespace {

enum SlotState : int { Free, Filling, Ready };

// The handler may run on any thread at any moment, so the paths sit in fixed memory and a slot
// is only read once its state says the path is complete.
struct Slot {
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};

std::array<Slot, TemporaryFileGuard::MaxGuards> g_slots;

static_assert(std::atomic<int>::is_always_lock_free);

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
    for (Slot& slot : g_slots) {
        if (slot.state.load() == Ready) {
            ::unlink(slot.path);
        }
    }
    // The handler was reset to the default on entry; the signal is delivered once it returns.
    ::raise(signal);
}

} // namespace

void InstallInterruptCleanup() {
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

TemporaryFileGuard::TemporaryFileGuard(const std::string& path) {
    if (path.size() >= PATH_MAX) {
        return;
    }
    for (int i = 0; i < MaxGuards; ++i) {
        Slot& slot = g_slots[static_cast<std::size_t>(i)];
        int expected = Free;
        if (slot.state.compare_exchange_strong(expected, Filling)) {
            std::memcpy(slot.path, path.c_str(), path.size() + 1);
            slot.state.store(Ready);
            m_slot = i;
            return;
        }
    }
}

TemporaryFileGuard::~TemporaryFileGuard() {
    if (m_slot >= 0) {
        g_slots[static_cast<std::size_t>(m_slot)].state.store(Free);
    }
}

InterruptsHeld::InterruptsHeld() {
    static_assert(sizeof(sigset_t) <= sizeof m_previous);
    const sigset_t held = CleanedSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &held, reinterpret_cast<sigset_t*>(m_previous));
}

InterruptsHeld::~InterruptsHeld() {
    ::pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(m_previous), nullptr);
}

} // namespace cli
