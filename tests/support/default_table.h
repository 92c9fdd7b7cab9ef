#pragma once

#include "lists/default_pairs.h"
#include "mapgen/color_item_table.h"

namespace testsupport {

// The colour-item table of the built-in lists.
inline mapgen::ColorItemTable DefaultTable() {
    mapgen::ColorItemTable table;
    mapgen::BuildColorItemTable(table, lists::DefaultLines(lists::Column::Item),
                                lists::DefaultLines(lists::Column::Color));
    return table;
}

} // namespace testsupport
