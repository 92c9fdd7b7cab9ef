#pragma once

#include "image/bitmap.h"

namespace image {

// The mark that asks a palette display for the nearest palette colour (bit 25). True-colour
// displays show the colour itself.
inline constexpr ColorValue PaletteRelativeMark = 0x02000000;

inline constexpr int NeighbourhoodCells = 25;

struct CellOffset {
    int dx;
    int dy;
};

// Where zoom cell `index` (1 to 25, row by row) looks, relative to the pixel under the pointer.
constexpr CellOffset NeighbourOffset(int index) {
    return {(index - 1) % 5 - 2, (index - 1) / 5 - 2};
}

// The colour zoom cell `index` shows for the pointer at (x, y): the pixel's colour with the
// palette-relative mark; 0 (black) outside the picture.
inline ColorValue NeighbourColor(const Bitmap& picture, int x, int y, int index) {
    const CellOffset offset = NeighbourOffset(index);
    return (picture.pixel(x + offset.dx, y + offset.dy) & 0xFFFFFF) | PaletteRelativeMark;
}

} // namespace image
