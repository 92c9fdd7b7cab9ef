#pragma once

#include <cstddef>

namespace cli {

// The text of one band of rows is held in memory at a time; this is about its largest size.
inline constexpr std::size_t BandBytes = std::size_t{4} << 20;

// The rows of one band for a picture `width` pixels wide: as many as keep a band's text within
// BandBytes, at least one.
int BandRows(int width);

} // namespace cli
