#pragma once

#include "cli/color_tally.h"
#include "lists/list_file.h"
#include "mapgen/color_item_table.h"

#include <cstddef>
#include <ostream>

namespace cli {

// The forms the colour list is written in.
enum class ColorListForm { Table, Csv, Json };

// Writes the `limit` colours of `tally` with the most pixels, the most first, each with the item
// the table gives it or, unmatched, the nearest table colour and its item, and the names that
// `names` (line k naming pair k) gives those items' pairs. Rows are made as they
// are written, a piece of output at a time, so that a list of millions of colours costs no more
// than the tally and a small fixed record a colour. A table that leaves colours out ends with
// their count. Orders the tally's entries.
void WriteColorList(std::ostream& out, ColorTally& tally, const mapgen::ColorItemTable& table,
                    const lists::Lines& names, ColorListForm form, std::size_t limit);

} // namespace cli
