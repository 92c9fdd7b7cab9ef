#pragma once

#include "mapgen/transparent_mode.h"
#include "mapgen/transparent_pixel_count.h"

#include <ostream>
#include <string>

namespace cli {

// What became of the fully transparent pixels that `count` describes, in a run of `mode`: "skipped,
// no tile", or "converted as the colour stored under them: 10 as #000000 into tiles of item 101,
// 2 unmatched".
std::string TransparentPixelsFate(const mapgen::TransparentPixelCount& count,
                                  mapgen::TransparentMode mode);

// Warns on `err` that the fully transparent pixels of `picture` (as the user named it) become
// tiles as their stored colour, when there are any.
void WarnOfTransparentPixels(std::ostream& err, const std::string& picture,
                             const mapgen::TransparentPixelCount& count);

} // namespace cli
