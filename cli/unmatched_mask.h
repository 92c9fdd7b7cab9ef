#pragma once

#include "image/bitmap.h"
#include "mapgen/color_item_table.h"

namespace cli {

// The colour every unmatched pixel takes in a mask: magenta, which maps rarely use and which no
// faded colour can be.
inline constexpr image::ColorValue UnmatchedMaskColor = 0xFF00FF;

// `picture` with every pixel that a pair in use matches faded three quarters towards white and
// every other pixel UnmatchedMaskColor, so that the holes of the map stand out.
image::Bitmap UnmatchedMask(const image::Bitmap& picture, const mapgen::ColorItemTable& table);

} // namespace cli
