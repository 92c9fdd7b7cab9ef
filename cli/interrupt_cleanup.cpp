#include "cli/interrupt_cleanup.h"
#include "cli/guarded_files.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace cli {

namespace {

enum SlotState : int { Free, Filling, Ready };

// The longest path a slot holds, in UTF-8 bytes with the closing zero.
constexpr std::size_t PathBytes = 4096;

// How long the handler waits for a file being created to be guarded. A thread that the signal
// interrupted may hold what the creating thread waits for, so the wait is bounded.
constexpr std::chrono::seconds CreationWait{2};

// The handler may run on any thread at any moment, so a slot is only read once its state says
// the path is complete.
struct Slot {
    std::atomic<int> state{Free};
    char path[PathBytes];
};

std::array<Slot, TemporaryFileGuard::MaxGuards> g_slots;

// Temporary files between their creation and their guard, and whether the cleanup has begun.
// Each side writes its own flag before it reads the other's, so that either the handler waits for
// a creation or the creation sees the cleanup.
std::atomic<int> g_creating{0};
std::atomic<bool> g_closed{false};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

} // namespace

void BeginCreating() noexcept {
    g_creating.fetch_add(1);
    if (g_closed.load()) {
        g_creating.fetch_sub(1);
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
}

void EndCreating() noexcept {
    g_creating.fetch_sub(1);
}

void RemoveGuardedFiles(void (*remove)(const char* path)) noexcept {
    g_closed.store(true);
    const auto deadline = std::chrono::steady_clock::now() + CreationWait;
    while (g_creating.load() != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    for (Slot& slot : g_slots) {
        if (slot.state.load() == Ready) {
            remove(slot.path);
        }
    }
}

TemporaryFileGuard::TemporaryFileGuard(const std::string& path) {
    if (path.size() >= PathBytes) {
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

} // namespace cli
