#pragma once

#include "image/color_value.h"
#include "mapgen/color_item_table.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace mapgen {

// The table colour closest to a given colour.
struct NearestColor {
    image::ColorValue color = 0;
    double distance = 0; // Euclidean, in RGB space
};

// Finds, among the colours of the pairs in use that a pixel can have (0 to 16777215), the one
// closest to a colour in RGB space; of equally close ones, the one whose first pair comes first.
class NearestColorFinder {
public:
    explicit NearestColorFinder(const ColorItemTable& table);

    // Nothing when no pair in use holds a colour a pixel can have.
    std::optional<NearestColor> nearest(image::ColorValue color) const;

private:
    // The grid's cells are cubes of CellSide values a channel.
    static constexpr int CellSide = 32;
    static constexpr int CellsPerSide = 256 / CellSide;

    std::vector<image::ColorValue> m_colors; // distinct, in the order of their first pair
    // For each cell, the colours that can be nearest to one inside it, in the order above: all
    // that could be closer than the farthest point of the cell is from some colour.
    std::vector<std::vector<image::ColorValue>> m_cells;
};

} // namespace mapgen
