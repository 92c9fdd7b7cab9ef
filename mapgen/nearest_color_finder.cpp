#include "mapgen/nearest_color_finder.h"

#include <algorithm>
#include <cmath>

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

} // namespace

NearestColorFinder::NearestColorFinder(const ColorItemTable& table) {
    for (int k = 0; k < table.pairCount(); ++k) {
        const image::ColorValue color = table.color(k);
        if (image::IsPixelColor(color) &&
            std::find(m_colors.begin(), m_colors.end(), color) == m_colors.end()) {
            m_colors.push_back(color);
        }
    }
}

std::optional<NearestColor> NearestColorFinder::nearest(image::ColorValue color) const {
    std::optional<image::ColorValue> best;
    std::int64_t bestDistance = 0;
    for (const image::ColorValue candidate : m_colors) {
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
