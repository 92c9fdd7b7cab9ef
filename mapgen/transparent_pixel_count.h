#pragma once

#include "image/bitmap.h"
#include "mapgen/color_item_table.h"

#include <cstdint>
#include <vector>

namespace mapgen {

// What the fully transparent pixels of a picture become when each converts as the colour stored
// under it.
struct TransparentPixelCount {
    struct Tiles {
        image::ColorValue color = 0;
        std::int32_t item = 0;
        std::uint64_t pixels = 0;
    };

    std::uint64_t pixels = 0;    // fully transparent pixels
    std::uint64_t unmatched = 0; // of them, those whose colour no pair in use holds
    std::vector<Tiles> tiles;    // the others, one entry a colour, the most pixels first
};

// Counts the fully transparent pixels of `picture` and what `table` makes of their colours.
TransparentPixelCount CountTransparentPixels(const image::Bitmap& picture,
                                             const ColorItemTable& table);

} // namespace mapgen
