#include "mapgen/nearest_color_finder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace mapgen {

namespace {

std::int64_t SquaredDistance(image::ColorValue a, image::ColorValue b) {
    std::int64_t sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::int64_t d = ((a >> shift) & 0xFF) - ((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

// The least and the most a channel value `value` lies from the values [low, low + side).
std::pair<std::int64_t, std::int64_t> ChannelSpan(std::int64_t value, std::int64_t low,
                                                  std::int64_t side) {
    const std::int64_t high = low + side - 1;
    const std::int64_t least = value < low ? low - value : value > high ? value - high : 0;
    return {least, std::max(value - low, high - value)};
}

} // namespace

NearestColorFinder::NearestColorFinder(const ColorItemTable& table) {
    for (int k = 0; k < table.pairCount(); ++k) {
        const image::ColorValue color = table.color(k);
        if (image::IsPixelColor(color) &&
            std::find(m_colors.begin(), m_colors.end(), color) == m_colors.end()) {
            m_colors.push_back(color);
        }
    }
    if (m_colors.empty()) {
        return;
    }
    m_cells.resize(CellsPerSide * CellsPerSide * CellsPerSide);
    std::vector<std::pair<std::int64_t, std::int64_t>> spans(m_colors.size());
    for (std::size_t cell = 0; cell < m_cells.size(); ++cell) {
        std::int64_t bound = INT64_MAX;
        for (std::size_t c = 0; c < m_colors.size(); ++c) {
            std::int64_t least = 0;
            std::int64_t most = 0;
            for (int channel = 0; channel < 3; ++channel) {
                const std::int64_t low =
                    static_cast<std::int64_t>(cell >> (3 * channel) & (CellsPerSide - 1)) *
                    CellSide;
                const auto [near, far] =
                    ChannelSpan((m_colors[c] >> (8 * channel)) & 0xFF, low, CellSide);
                least += near * near;
                most += far * far;
            }
            spans[c] = {least, most};
            bound = std::min(bound, most);
        }
        for (std::size_t c = 0; c < m_colors.size(); ++c) {
            if (spans[c].first <= bound) {
                m_cells[cell].push_back(m_colors[c]);
            }
        }
    }
}

std::optional<NearestColor> NearestColorFinder::nearest(image::ColorValue color) const {
    if (m_cells.empty()) {
        return std::nullopt;
    }
    std::size_t cell = 0;
    for (int channel = 0; channel < 3; ++channel) {
        cell |= static_cast<std::size_t>(((color >> (8 * channel)) & 0xFF) / CellSide)
                << (3 * channel);
    }
    std::optional<image::ColorValue> best;
    std::int64_t bestDistance = 0;
    for (const image::ColorValue candidate :
         image::IsPixelColor(color) ? m_cells[cell] : m_colors) {
        const std::int64_t distance = SquaredDistance(color, candidate);
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return NearestColor{*best, std::sqrt(static_cast<double>(bestDistance))};
}

} // namespace mapgen
