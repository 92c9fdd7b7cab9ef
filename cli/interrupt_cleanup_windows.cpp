#include "cli/interrupt_cleanup.h"

#include "util/windows_api.h"

#include <array>
#include <atomic>
#include <cwchar>
#include <windows.h>

namespace cli {

namespace {

enum SlotState : int { Free, Filling, Ready };

// The longest path a slot holds, in UTF-16 units with the closing zero.
constexpr std::size_t PathUnits = 1024;

// The handler runs on a thread of its own that Windows starts for the event, so a slot is only
// read once its state says the path is complete.
struct Slot {
    std::atomic<int> state{Free};
    wchar_t path[PathUnits];
};

std::array<Slot, TemporaryFileGuard::MaxGuards> g_slots;

// Held shared while a temporary file is created and guarded, and for good by the handler, which so
// waits for a guard to be in place and lets no new file begin after it.
SRWLOCK g_creating = SRWLOCK_INIT;

BOOL WINAPI RemoveTemporaryFiles(DWORD) {
    ::AcquireSRWLockExclusive(&g_creating);
    for (Slot& slot : g_slots) {
        if (slot.state.load() == Ready) {
            // Opened to be deleted by others, the file goes when the process closes it.
            ::DeleteFileW(slot.path);
        }
    }
    // Ends at once with the status of a program ended by Ctrl-C, as the system's own handler
    // would, but running no exit handlers that could write out half a document.
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    return TRUE;
}

} // namespace

void InstallInterruptCleanup() {
    ::SetConsoleCtrlHandler(RemoveTemporaryFiles, TRUE);
}

TemporaryFileGuard::TemporaryFileGuard(const std::string& path) {
    const std::wstring wide = util::Utf16(path);
    if (wide.size() >= PathUnits) {
        return;
    }
    for (int i = 0; i < MaxGuards; ++i) {
        Slot& slot = g_slots[static_cast<std::size_t>(i)];
        int expected = Free;
        if (slot.state.compare_exchange_strong(expected, Filling)) {
            std::wmemcpy(slot.path, wide.c_str(), wide.size() + 1);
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
    ::AcquireSRWLockShared(&g_creating);
}

InterruptsHeld::~InterruptsHeld() {
    ::ReleaseSRWLockShared(&g_creating);
}

} // namespace cli
