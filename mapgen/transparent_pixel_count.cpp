/*
 * Counts a picture's fully transparent pixels by the lookup entry that the colour stored under
 * them falls to, in one walk over the rows. Pixels without an entry only raise a total; the others
 * fill a slot per entry, and the slots in use are then gathered and sorted.
 */
#include "mapgen/transparent_pixel_count.h"

#include "mapgen/color_lookup.h"

#include <algorithm>

namespace mapgen {

TransparentPixelCount CountTransparentPixels(const image::Bitmap& picture,
                                             const ColorItemTable& table) {
    // Most pictures have none and are counted for nothing else.
    if (!picture.hasTransparentPixels()) {
        return {};
    }
    const ColorLookup lookup(table);
    TransparentPixelCount count;
    // Each lookup entry is one colour.
    std::vector<TransparentPixelCount::Tiles> byEntry(
        static_cast<std::size_t>(lookup.answerCount()));
    LastColor last = lookup.walkStart();
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint32_t* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            if (!image::Bitmap::IsTransparent(row[x])) {
                continue;
            }
            ++count.pixels;
            const int entry = lookup.entryOfPixel(row[x], last);
            // A negative entry must be caught before it serves as an index. The pixel is already
            // in the total, so `pixels` equals `unmatched` plus the sum over `tiles`.
            if (entry < 0) {
                ++count.unmatched;
                continue;
            }
            TransparentPixelCount::Tiles& tiles = byEntry[static_cast<std::size_t>(entry)];
            tiles.color = static_cast<image::ColorValue>(row[x]);
            tiles.item = lookup.entryItem(entry);
            ++tiles.pixels;
        }
    }
    std::copy_if(byEntry.begin(), byEntry.end(), std::back_inserter(count.tiles),
                 [](const TransparentPixelCount::Tiles& tiles) { return tiles.pixels > 0; });
    // Stable, so colours with equal counts stay in lookup order.
    std::stable_sort(count.tiles.begin(), count.tiles.end(),
                     [](const auto& a, const auto& b) { return a.pixels > b.pixels; });
    return count;
}

} // namespace mapgen
