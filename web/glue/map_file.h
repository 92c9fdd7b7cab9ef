#pragma once

#include "mapgen/color_item_table.h"
#include "mapgen/map_picture.h"

#include <emscripten/val.h>

#include <string>

namespace web {

// Draws the map document in `file` (a File or Blob, read in pieces, or a Uint8Array of its bytes)
// as the converter's render does: read once for the extent of `view`'s tiles, then again to draw
// them in `table`'s colours. Throws std::runtime_error naming the map by `name`, and the line,
// where the document cannot be read.
mapgen::MapPicture DrawMapFile(const emscripten::val& file, const std::string& name,
                               const mapgen::ColorItemTable& table, const mapgen::MapView& view);

} // namespace web
