#pragma once

#include <cstdint>
#include <map>

namespace mapgen {

// What a scan met: pixels, tile lines, tile lines per item number for every item that some
// colour of the table yields, 0 included, the fully transparent pixels skipped, and the tiles
// whose colour took the item of its nearest pair colour.
struct TileCounts {
    std::uint64_t pixels = 0;
    std::uint64_t tiles = 0;
    std::map<std::int32_t, std::uint64_t> tilesPerItem;
    std::uint64_t skipped = 0;
    std::uint64_t nearest = 0; // of the tiles, those matched by a nearest pair colour

    std::uint64_t unmatched() const { return pixels - tiles - skipped; }
};

} // namespace mapgen
