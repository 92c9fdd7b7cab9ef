#pragma once

#include "lists/list_store.h"
#include "reports/list_paths.h"

#include <ostream>

namespace cli {

// What WriteListsTogether did with the name list.
enum class NameListWrite { None, Written, Emptied };

// Replaces both list files, each atomically and waiting for the disk: all files are complete
// before any is put in place, and should one fail after another was replaced, the replaced
// ones are put back (or the new ones removed). So both change or neither. The renames are
// recorded (see lists::PendingSave) and kept from termination signals, so that a process ended at
// any moment leaves readers the whole old table or the whole new one. The name list
// (ListPaths::names) joins them when `names` holds lines, and when its file is there without
// names for the new pairs, it is emptied, so that old names never name new pairs. The list lock
// (lists::ListLockPath) is held throughout, so that another writer of the lists waits; should
// another hold it, a line on `messages` says what this one waits for, as a window holds it while
// it asks the user about its save.
NameListWrite WriteListsTogether(const ListPaths& paths, const lists::ListPair& lists,
                                 const lists::Lines& names, std::ostream& messages);

} // namespace cli
