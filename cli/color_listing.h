#pragma once

#include "cli/color_tally.h"
#include "mapgen/color_item_table.h"

#include <cstddef>
#include <ostream>

namespace cli {

// The forms the colour list is written in.
enum class ColorListForm { Table, Csv, Json };

// Writes the `limit` colours of `tally` with the most pixels, the most first, each with the item
// the table gives it or, unmatched, the nearest table colour and its item. Rows are made as they
// are written, a piece of output at a time, so that a list of millions of colours costs no more
// than the tally and a small fixed record a colour. A table that leaves colours out ends with
// their count. Orders the tally's entries.
void WriteColorList(std::ostream& out, ColorTally& tally, const mapgen::ColorItemTable& table,
                    ColorListForm form, std::size_t limit);

} // namespace cli
