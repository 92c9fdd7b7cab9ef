/*
 * Snaps a picture in place: it first makes one opaque word for each entry of a colour lookup, then
 * walks the pixels row by row and, where the lookup's answer is a nearest match, stores that
 * entry's word.
 */
#include "mapgen/nearest_snap.h"

#include "mapgen/color_lookup.h"

#include <vector>

namespace mapgen {

std::uint64_t SnapToNearestColors(image::Bitmap& picture, const ColorItemTable& table) {
    if (table.nearestSquared() == 0) {
        return 0;
    }
    const ColorLookup lookup(table);
    std::vector<std::uint32_t> paint; // by entry: the opaque word of its colour
    for (int entry = 0; entry < lookup.entryCount(); ++entry) {
        paint.push_back(static_cast<std::uint32_t>(table.color(lookup.entryPair(entry))) |
                        image::Bitmap::OpaqueBits);
    }
    std::uint64_t repainted = 0;
    LastColor last = lookup.walkStart();
    for (int y = 0; y < picture.height(); ++y) {
        std::uint32_t* pixels = picture.mutableRow(y);
        for (int x = 0; x < picture.width(); ++x) {
            const int answer = lookup.entryOfPixel(pixels[x], last);
            // Pixels passed over here keep their whole word, alpha included, and stay out of the
            // count.
            if (answer < 0 || !lookup.isNearest(answer)) {
                continue;
            }
            pixels[x] = paint[static_cast<std::size_t>(lookup.entryOfAnswer(answer))];
            ++repainted;
        }
    }
    return repainted;
}

} // namespace mapgen
