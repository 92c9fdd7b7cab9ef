/*
 * Tallies a picture's colours in a hash map in one walk, then sorts a copy of the entries. The top
 * byte of each pixel is masked off, so pixels that differ only there count as one colour.
 */
#include "reports/color_count.h"

#include <algorithm>
#include <unordered_map>

namespace cli {

std::vector<ColorCount> CountColors(const image::Bitmap& picture) {
    std::unordered_map<image::ColorValue, ColorCount> counts;
    ColorCount* last = nullptr; // runs of one colour are common; elements never move
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint32_t* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            const auto color = static_cast<image::ColorValue>(row[x] & 0xFFFFFFu);
            if (last == nullptr || last->color != color) {
                // A colour already present keeps its entry, and with it the place of its first
                // pixel; a new one starts at 0 and is counted below.
                last = &counts.try_emplace(color, ColorCount{color, 0, x, y}).first->second;
            }
            ++last->pixels;
        }
    }

    std::vector<ColorCount> result;
    result.reserve(counts.size());
    for (const auto& entry : counts) {
        result.push_back(entry.second);
    }
    // The colours are distinct, so the tie-break leaves one possible order, whatever order the map
    // gives.
    std::sort(result.begin(), result.end(), [](const ColorCount& a, const ColorCount& b) {
        return a.pixels != b.pixels ? a.pixels > b.pixels : a.color < b.color;
    });
    return result;
}

} // namespace cli
