#include "cli/guarded_files.h"
#include "cli/interrupt_cleanup.h"

#include <windows.h>

namespace cli {

namespace {

// The longest path removed, in UTF-16 units with the closing zero.
constexpr int PathUnits = 4096;

void DeleteGuardedFile(const char* path) {
    // No allocation: the handler runs while other threads go on.
    wchar_t wide[PathUnits];
    if (::MultiByteToWideChar(CP_UTF8, 0, path, -1, wide, PathUnits) > 0) {
        // Opened to be deleted by others, the file goes when the process closes it.
        ::DeleteFileW(wide);
    }
}

// Runs on a thread of its own that Windows starts for the event.
BOOL WINAPI RemoveTemporaryFiles(DWORD) {
    RemoveGuardedFiles(DeleteGuardedFile);
    // Ends at once with the status of a program ended by Ctrl-C, as the system's own handler
    // would, but running no exit handlers that could write out half a document.
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    return TRUE;
}

} // namespace

void InstallInterruptCleanup() {
    ::SetConsoleCtrlHandler(RemoveTemporaryFiles, TRUE);
}

InterruptsHeld::InterruptsHeld() {
    BeginCreating();
}

InterruptsHeld::~InterruptsHeld() {
    EndCreating();
}

} // namespace cli
