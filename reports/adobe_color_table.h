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

// The colours of the Adobe colour table at `path`, in order: all 256 of a table of 768 bytes, the
// number used of one of 772. Throws std::runtime_error naming `path` for another size or a number
// used past 256, and "Cannot open file ..." when it cannot be read.
std::vector<image::ColorValue> ReadAdobeColorTableFile(const std::string& path);

// Whether `path` names an Adobe colour table: it ends in ".act", in any letter case.
bool IsAdobeColorTableName(const std::string& path);

} // namespace cli
