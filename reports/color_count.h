#pragma once

#include "image/bitmap.h"

#include <cstdint>
#include <vector>

namespace cli {

// One distinct colour of a picture: how many pixels have it and where it first occurs in scan
// order (x and y counted from 0).
struct ColorCount {
    image::ColorValue color = 0;
    std::uint64_t pixels = 0;
    int firstX = 0;
    int firstY = 0;

    friend bool operator==(const ColorCount&, const ColorCount&) = default;
};

// Every distinct colour of `picture`, the most frequent first, equal counts by colour value. Its
// memory grows with the colours, which suits the page edition, where memory taken is never given
// back; `colors` counts with a ColorTally.
std::vector<ColorCount> CountColors(const image::Bitmap& picture);

} // namespace cli
