#include "mapgen/band_rows.h"

#include <algorithm>
#include <climits>

namespace mapgen {

namespace {

// A tile line with x and y of nine digits and an item of eleven characters, CR LF included.
constexpr std::size_t LongestTileLine = 64;

} // namespace

int BandRows(int width) {
    const std::size_t rowBytes =
        std::max<std::size_t>(1, static_cast<std::size_t>(width)) * LongestTileLine;
    return static_cast<int>(std::clamp<std::size_t>(BandBytes / rowBytes, 1, INT_MAX));
}

} // namespace mapgen
