#pragma once

#include "cli/list_paths.h"
#include "lists/list_store.h"

#include <ostream>

namespace cli {

// What WriteListsTogether did with the name list.
enum class NameListWrite { None, Written, Emptied };

// Replaces both list files, each atomically and waiting for the disk: both files are complete
// before either is put in place, and should one fail after another was replaced, the replaced
// ones are put back (or the new ones removed). So both change or neither. The name list
// (ListPaths::names) joins them when `names` holds lines, and when its file is there without
// names for the new pairs, it is emptied, so that old names never name new pairs. The list lock
// (lists::ListLockPath) is held throughout, so that another writer of the lists waits.
NameListWrite WriteListsTogether(const ListPaths& paths, const lists::ListPair& lists,
                                 const lists::Lines& names, std::ostream& standardOutput);

} // namespace cli
