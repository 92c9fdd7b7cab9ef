/*
 * Answers nearest-colour questions through a grid of 16 x 16 x 16 cells over the RGB cube, where
 * each cell lists the colours that can be nearest to some point in it. The constructor collects
 * the distinct colours, and divide() then halves the cube recursively, dropping hopeless
 * candidates at each level and storing a sorted list for each smallest cube. find() needs to
 * search only the list of the cell its colour lies in, and nearest() turns the result into a
 * colour and a true distance. Nothing changes after construction.
 */
#include "mapgen/nearest_color_finder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mapgen {

namespace {

// Only the low 24 bits count. The sum is at most 3 * 255 * 255 = 195075; 0x0A0000 and 0x070400
// differ by 3 and 4 in two channels, which gives 25.
std::uint32_t SquaredDistance(image::ColorValue a, image::ColorValue b) {
    std::uint32_t sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::int32_t d = ((a >> shift) & 0xFF) - ((b >> shift) & 0xFF);
        sum += static_cast<std::uint32_t>(d * d);
    }
    return sum;
}

// The least and the most squared distance from `color` to the cube of `side` values a channel
// whose lowest corner is (red, green, blue).
struct Span {
    std::int64_t least = 0;
    std::int64_t most = 0;
};
// The channels are independent, so the sums of their own extremes are exact. For a value of 20 and
// a range of 32 to 47, the nearest point is 12 away and the farthest 27, adding 144 to `least` and
// 729 to `most`.
Span CubeSpan(image::ColorValue color, int red, int green, int blue, int side) {
    Span span;
    const std::array<int, 3> lows{red, green, blue};
    for (int channel = 0; channel < 3; ++channel) {
        const std::int64_t value = (color >> (8 * channel)) & 0xFF;
        const std::int64_t low = lows[static_cast<std::size_t>(channel)];
        const std::int64_t high = low + side - 1;
        const std::int64_t near = value < low ? low - value : value > high ? value - high : 0;
        const std::int64_t far = std::max(value - low, high - value);
        span.least += near * near;
        span.most += far * far;
    }
    return span;
}

} // namespace

NearestColorFinder::NearestColorFinder(const ColorItemTable& table) {
    std::vector<Candidate> all;
    for (int k = 0; k < table.pairCount(); ++k) {
        const image::ColorValue color = table.color(k);
        if (image::IsPixelColor(color) &&
            std::find(m_colors.begin(), m_colors.end(), color) == m_colors.end()) {
            // The index is the colour's place in m_colors, so a lower index means an earlier first
            // pair; find() settles ties by it.
            all.push_back({color, static_cast<std::uint32_t>(m_colors.size())});
            m_colors.push_back(color);
        }
    }
    // Without colours the grid stays empty, so find() must not be asked about a pixel colour;
    // nearest() checks this first.
    if (m_colors.empty()) {
        return;
    }
    // The candidates of a cell are among those of the cell it was halved from: halving only
    // lowers the bound.
    m_cells.resize(std::size_t{1} << (3 * CellBits));
    Halves scratch;
    divide(0, 0, 0, 0, all, scratch);
}

std::size_t NearestColorFinder::cellOf(image::ColorValue color) {
    std::size_t cell = 0;
    for (int channel = 0; channel < 3; ++channel) {
        // Each channel gives four bits of the cell number, the lowest channel first: 0x302010 has
        // the parts 1, 2 and 3 and lies in cell 0x321.
        cell |= static_cast<std::size_t>(((color >> (8 * channel)) & 0xFF) / CellSide)
                << (CellBits * channel);
    }
    return cell;
}

void NearestColorFinder::divide(int red, int green, int blue, int halvings,
                                const std::vector<Candidate>& inside, Halves& scratch) {
    if (halvings == CellBits) {
        // The recursion does not reach the cells in the order of their numbers, so the cell is
        // looked up from its lowest corner.
        Cell& cell = m_cells[cellOf(image::MakeColorValue(static_cast<std::uint8_t>(red),
                                                          static_cast<std::uint8_t>(green),
                                                          static_cast<std::uint8_t>(blue)))];
        // Each cell's candidates are added in one go at the end of the shared list, so two
        // positions describe them and the sort below touches no other cell.
        cell.begin = static_cast<std::uint32_t>(m_candidates.size());
        for (Candidate candidate : inside) {
            candidate.least = static_cast<std::uint32_t>(
                CubeSpan(candidate.color, red, green, blue, CellSide).least);
            m_candidates.push_back(candidate);
        }
        cell.end = static_cast<std::uint32_t>(m_candidates.size());
        // A search stops at the first colour that lies farther from the cell than the best so far.
        std::stable_sort(m_candidates.begin() + cell.begin, m_candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.least < b.least; });
        return;
    }
    // The halves are 128, 64, 32 and 16 values wide, the last being CellSide.
    const int half = 128 >> halvings;
    const std::array<int, 3> lows{red, green, blue};
    // Each level needs lists of its own: the deeper call reads this `part` as its `inside` while
    // filling others, and `least` is still needed for the octants that follow.
    std::vector<Candidate>& part = scratch.candidates[static_cast<std::size_t>(halvings)];
    std::vector<Octants>& least = scratch.least[static_cast<std::size_t>(halvings)];
    least.resize(inside.size());
    Octants bound;
    bound.fill(INT32_MAX);
    for (std::size_t k = 0; k < inside.size(); ++k) {
        // Each channel's least and most distance to the lower and the upper half, summed for
        // each of the eight halves of the cube.
        std::array<std::array<std::int32_t, 2>, 3> near{};
        std::array<std::array<std::int32_t, 2>, 3> far{};
        for (std::size_t channel = 0; channel < 3; ++channel) {
            const std::int32_t value = (inside[k].color >> (8 * channel)) & 0xFF;
            for (std::size_t upper = 0; upper < 2; ++upper) {
                const std::int32_t low = lows[channel] + (upper ? half : 0);
                const std::int32_t high = low + half - 1;
                const std::int32_t n = value < low ? low - value : value > high ? value - high : 0;
                const std::int32_t f = std::max(value - low, high - value);
                near[channel][upper] = n * n;
                far[channel][upper] = f * f;
            }
        }
        for (std::size_t octant = 0; octant < 8; ++octant) {
            const std::size_t r = octant & 1;
            const std::size_t g = octant >> 1 & 1;
            const std::size_t b = octant >> 2;
            least[k][octant] = near[0][r] + near[1][g] + near[2][b];
            // The bound is the smallest farthest distance of any candidate, so every point of the
            // octant has some colour at least that close.
            bound[octant] = std::min(bound[octant], far[0][r] + far[1][g] + far[2][b]);
        }
    }
    for (std::size_t octant = 0; octant < 8; ++octant) {
        part.clear();
        for (std::size_t k = 0; k < inside.size(); ++k) {
            // A colour farther than the bound even at its closest can never win. In the octant
            // from 0 to 127, (64, 64, 64) sets a bound of 3 * 64 * 64 = 12288, and (250, 64, 64)
            // is dropped at 123 * 123 = 15129. Equality is kept because it may still be a tie. The
            // colour that sets the bound always passes, so no list becomes empty.
            if (least[k][octant] <= bound[octant]) {
                part.push_back(inside[k]);
            }
        }
        const int r = red + (octant & 1 ? half : 0);
        const int g = green + (octant & 2 ? half : 0);
        const int b = blue + (octant & 4 ? half : 0);
        divide(r, g, b, halvings + 1, part, scratch);
    }
}

NearestColorFinder::Found NearestColorFinder::find(image::ColorValue color) const {
    Found best{0, UINT32_MAX};
    // The grid's lists hold only for pixel colours, so for other values all colours are compared.
    // The strict comparison keeps the earliest of equally close ones.
    if (!image::IsPixelColor(color)) {
        for (std::uint32_t index = 0; index < m_colors.size(); ++index) {
            const std::uint32_t distance = SquaredDistance(color, m_colors[index]);
            if (distance < best.squaredDistance) {
                best = {index, distance};
            }
        }
        return best;
    }
    const Cell cell = m_cells[cellOf(color)];
    for (std::uint32_t k = cell.begin; k < cell.end; ++k) {
        const Candidate& candidate = m_candidates[k];
        // The list is sorted by `least`, so all later candidates are too far as well. An equal
        // value must go on, since that colour may tie and have the lower index.
        if (candidate.least > best.squaredDistance) {
            break;
        }
        const std::uint32_t distance = SquaredDistance(color, candidate.color);
        // Of equally close colours, the first pair's wins.
        if (distance < best.squaredDistance ||
            (distance == best.squaredDistance && candidate.index < best.index)) {
            best = {candidate.index, distance};
        }
    }
    return best;
}

std::optional<NearestColor> NearestColorFinder::nearest(image::ColorValue color) const {
    if (m_colors.empty()) {
        return std::nullopt;
    }
    const Found found = find(color);
    return NearestColor{m_colors[found.index],
                        std::sqrt(static_cast<double>(found.squaredDistance))};
}

} // namespace mapgen
