#pragma once

#include "cli/environment.h"
#include "cli/list_options.h"
#include "lists/list_store.h"
#include "mapgen/color_item_table.h"
#include "reports/list_paths.h"

namespace cli {

// The lists that `options` choose, read, and the table built from them: what a command that
// works with the table does first, the pairs' variants included. Throws the failures of
// ListPaths::load, BuildTableFromLists and mapgen::BuildTableVariants.
struct ListTable {
    ListPaths paths;
    lists::ListPair lists;
    mapgen::ColorItemTable table;
};
ListTable LoadListTable(const ListOptions& options, const Environment& environment);

} // namespace cli
