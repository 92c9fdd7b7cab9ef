#pragma once

#include "image/color_value.h"

#include <string>
#include <vector>

namespace cli {

// The most colours an Adobe colour table holds.
inline constexpr std::size_t AdobeColorTableCapacity = 256;

// An Adobe colour table (.act): 256 RGB triples, the unused ones black, then the number of
// colours used and 0xFFFF for "no transparent colour", both 16-bit big-endian. At most
// AdobeColorTableCapacity colours.
std::string AdobeColorTableBytes(const std::vector<image::ColorValue>& colors);

} // namespace cli
