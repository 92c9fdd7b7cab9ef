#pragma once

#include "lists/list_store.h"
#include "mapgen/color_item_table.h"
#include "reports/list_paths.h"

namespace cli {

// Builds `table` from the lists as a run does (see mapgen::BuildColorItemTable); a line that is
// no integer is named by its file and line: "<file>:<line>: '<text>' is not a valid integer
// value", the file as `paths` names it.
void BuildTableFromLists(mapgen::ColorItemTable& table, const lists::ListPair& lists,
                         const ListPaths& paths);

} // namespace cli
