#pragma once

#include <cstdint>
#include <map>

namespace mapgen {

// What a scan met: pixels, tile lines, tile lines per item number for every item that some
// colour of the table yields, 0 included, and the fully transparent pixels skipped.
struct TileCounts {
    std::uint64_t pixels = 0;
    std::uint64_t tiles = 0;
    std::map<std::int32_t, std::uint64_t> tilesPerItem;
    std::uint64_t skipped = 0;

    std::uint64_t unmatched() const { return pixels - tiles - skipped; }
};

} // namespace mapgen
