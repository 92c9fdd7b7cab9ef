#pragma once

#include "image/color_value.h"
#include "mapgen/color_item_table.h"

#include <array>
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
    // The closest colour as its place in colors() and the square of its distance.
    struct Found {
        std::uint32_t index = 0;
        std::uint32_t squaredDistance = 0;
    };

    explicit NearestColorFinder(const ColorItemTable& table);

    // Nothing when no pair in use holds a colour a pixel can have.
    std::optional<NearestColor> nearest(image::ColorValue color) const;
    // As nearest(), for a finder with colours.
    Found find(image::ColorValue color) const;

    // The colours searched, distinct, in the order of their first pair.
    const std::vector<image::ColorValue>& colors() const { return m_colors; }

private:
    struct Candidate {
        image::ColorValue color = 0;
        std::uint32_t index = 0; // in m_colors
        std::uint32_t least = 0; // in a cell's list: the least squared distance to the cell
    };
    struct Cell {
        std::uint32_t begin = 0; // in m_candidates
        std::uint32_t end = 0;
    };

    // The grid's cells are cubes of CellSide values a channel, made by halving the whole cube
    // CellBits times.
    static constexpr int CellBits = 4;
    static constexpr int CellSide = 256 >> CellBits;

    // Scratch lists, one for each halving.
    using Octants = std::array<std::int32_t, 8>; // by half of a cube: bit 0 red, 1 green, 2 blue
    struct Halves {
        std::array<std::vector<Candidate>, CellBits> candidates;
        std::array<std::vector<Octants>, CellBits> least;
    };

    static std::size_t cellOf(image::ColorValue color);
    void divide(int red, int green, int blue, int halvings, const std::vector<Candidate>& inside,
                Halves& scratch);

    std::vector<image::ColorValue> m_colors;
    // For each cell, the colours that can be nearest to one inside it: all that could be closer
    // than the farthest point of the cell is from some colour, the closest to the cell first.
    std::vector<Cell> m_cells;
    std::vector<Candidate> m_candidates;
};

} // namespace mapgen
