#pragma once

#include <cstddef>

namespace mapgen {

// A written document scans its picture in bands of rows and reports its progress after each; a band
// makes about this much text at most.
inline constexpr std::size_t BandBytes = std::size_t{4} << 20;

// The rows of one band for a picture `width` pixels wide: as many as keep a band's text within
// BandBytes, at least one.
int BandRows(int width);

} // namespace mapgen
