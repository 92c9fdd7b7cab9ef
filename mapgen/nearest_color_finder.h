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
    std::vector<image::ColorValue> m_colors; // distinct, in the order of their first pair
};

} // namespace mapgen
