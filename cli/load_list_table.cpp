/*
 * Resolves the list paths, reads the lists and builds the colour table from them, keeping all
 * three in one object.
 */
#include "cli/load_list_table.h"

#include "reports/list_table.h"

namespace cli {

ListTable LoadListTable(const ListOptions& options, const Environment& environment) {
    ListTable loaded{options.paths(environment.appDir), {}, {}};
    // The paths must be set by now, since the lists are read through them.
    loaded.lists = loaded.paths.loadForTable();
    BuildTableFromLists(loaded.table, loaded.lists, loaded.paths);
    return loaded;
}

ListTable LoadListTableWithVariants(const ListOptions& options, const Environment& environment) {
    ListTable loaded = LoadListTable(options, environment);
    mapgen::BuildTableVariants(loaded.table, loaded.paths.loadVariants(), loaded.paths.variants());
    return loaded;
}

} // namespace cli
