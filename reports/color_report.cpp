/*
 * Makes one row for each distinct colour of a picture: the item comes from the table lookup, and
 * the nearest-colour finder is asked when that lookup gives no exact match.
 */
#include "reports/color_report.h"

#include "mapgen/color_lookup.h"

namespace cli {

std::vector<ColorRow> ColorReport(const image::Bitmap& picture,
                                  const mapgen::ColorItemTable& table) {
    const mapgen::ColorLookup lookup(table);
    const mapgen::NearestColorFinder finder(table);
    std::vector<ColorRow> rows;
    for (const ColorCount& count : CountColors(picture)) {
        ColorRow row{count, std::nullopt, std::nullopt, 0, false};
        const int answer = lookup.entryOf(count.color);
        if (answer >= 0) {
            row.item = lookup.entryItem(answer);
            row.byNearest = lookup.isNearest(answer);
        }
        // A colour matched through the nearest distance already has its item, but its row must
        // also show which table colour gave it.
        if (!row.item || row.byNearest) {
            row.nearest = finder.nearest(count.color);
            if (row.nearest) {
                row.nearestItem = *lookup.item(row.nearest->color);
            }
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace cli
