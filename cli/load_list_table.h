#pragma once

#include "cli/environment.h"
#include "cli/list_options.h"
#include "lists/list_store.h"
#include "mapgen/color_item_table.h"
#include "reports/list_paths.h"

namespace cli {

// The lists that `options` choose, read, and the table built from them: what a command that
// works with the table does first. Throws the failures of ListPaths::load and BuildTableFromLists.
struct ListTable {
    ListPaths paths;
    lists::ListPair lists;
    mapgen::ColorItemTable table;
};
ListTable LoadListTable(const ListOptions& options, const Environment& environment);
// As above, the pairs' variants from the variant list included, for the commands that give or show
// a pixel's item; throws the failures of mapgen::BuildTableVariants too.
ListTable LoadListTableWithVariants(const ListOptions& options, const Environment& environment);

} // namespace cli
