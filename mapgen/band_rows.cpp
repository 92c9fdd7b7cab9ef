#include "mapgen/band_rows.h"

#include <algorithm>
#include <climits>

namespace mapgen {

namespace {

// A tile line with x and y of nine digits and an item of eleven characters, CR LF included.
constexpr std::size_t LongestTileLine = 64;

// As many rows of `width` pixels as keep their text within `bytes`, at least one. The row's text
// is never multiplied out: a row of 2^26 pixels makes 2^32 bytes, which a 32-bit size_t wraps to 0.
int RowsWithin(std::size_t bytes, int width) {
    const std::size_t rows =
        bytes / LongestTileLine / std::max<std::size_t>(1, static_cast<std::size_t>(width));
    return static_cast<int>(std::clamp<std::size_t>(rows, 1, INT_MAX));
}

} // namespace

int BandRows(int width) {
    return RowsWithin(BandBytes, width);
}

} // namespace mapgen
