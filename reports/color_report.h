#pragma once

#include "image/bitmap.h"
#include "mapgen/color_item_table.h"
#include "mapgen/nearest_color_finder.h"
#include "reports/color_count.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace cli {

// What the colour report says about one colour of a picture.
struct ColorRow {
    ColorCount count;
    std::optional<std::int32_t> item; // none when no pair in use holds the colour
    std::optional<mapgen::NearestColor>
        nearest; // for an unmatched colour, when a table colour exists
    std::int32_t nearestItem = 0;
    // The item is that of the nearest table colour, within the table's nearest distance.
    bool byNearest = false;
};

// Every distinct colour of `picture`, in the order of CountColors, with the item the table gives
// it or, for an unmatched colour, the nearest table colour and its item; a colour that the table's
// nearest distance covers has both.
std::vector<ColorRow> ColorReport(const image::Bitmap& picture,
                                  const mapgen::ColorItemTable& table);

} // namespace cli
