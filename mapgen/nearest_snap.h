#pragma once

#include "image/bitmap.h"
#include "mapgen/color_item_table.h"

#include <cstdint>

namespace mapgen {

// Repaints every pixel of `picture` that the table matches by its nearest pair colour (see
// ColorItemTable::nearest) in that colour, opaque, and leaves every other pixel as it was.
// Returns the number of pixels repainted.
std::uint64_t SnapToNearestColors(image::Bitmap& picture, const ColorItemTable& table);

} // namespace mapgen
