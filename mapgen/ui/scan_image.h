#pragma once

#include "mapgen/color_item_table.h"

#include <chrono>

namespace widgets {
class ImageControl;
class TextView;
} // namespace widgets

namespace mapgen {

// The scan of the Start command. Walks every pixel of `source`'s picture, blackening each visited
// pixel of `preview` and repainting it after rows 0, 5, 10, ...; collects one tile line for every
// pixel whose colour is in `table`; then puts the collected lines into `view` after the header it
// holds, and shows the source picture in the preview again. Returns the time the scan and the
// view's update took. On a failure the view keeps the header alone and the preview what was
// blackened so far.
std::chrono::nanoseconds ScanImage(const ColorItemTable& table, const widgets::ImageControl& source,
                                   widgets::ImageControl& preview, widgets::TextView& view);

} // namespace mapgen
