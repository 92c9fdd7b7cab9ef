#pragma once

#include "cli/list_paths.h"
#include "lists/list_store.h"

#include <ostream>

namespace cli {

// Replaces both list files, each atomically and waiting for the disk: both files are complete
// before either is put in place, and should the colour file fail after the item file was
// replaced, the old item file is put back (or the new one removed). So both change or neither.
// The list lock (lists::ListLockPath) is held throughout, so that another writer of the pair
// waits.
void WriteListsTogether(const ListPaths& paths, const lists::ListPair& lists,
                        std::ostream& standardOutput);

} // namespace cli
