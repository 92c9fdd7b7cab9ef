#pragma once

namespace cli {

// The part of the interrupt cleanup that both systems share: the paths that live
// TemporaryFileGuards name, kept in fixed memory so that a signal handler may read them, and the
// gate between creating a temporary file and removing them all. The systems' own files wire it to
// their signals (POSIX) or console events (Windows).

// Called by InterruptsHeld when a temporary file is about to be created and guarded, and when it
// is. Once the cleanup has begun, BeginCreating never returns: the process is ending.
void BeginCreating() noexcept;
void EndCreating() noexcept;

// Called by the handler: lets no new temporary file begin, waits a moment for those being
// created to be guarded, then calls `remove` with the UTF-8 path of each guarded file.
void RemoveGuardedFiles(void (*remove)(const char* path)) noexcept;

} // namespace cli
