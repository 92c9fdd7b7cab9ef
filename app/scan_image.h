#pragma once

#include "image/bitmap.h"
#include "mapgen/color_item_table.h"
#include "mapgen/tile_segment.h"

#include <memory>

namespace image {
class ImageControl;
}

namespace app {

// The scan of the Start command. Walks every row of `picture`, indexing the pixels whose colour is
// in `table`, showing each visited row black in `preview` and repainting it after rows 0, 5, 10,
// ...; gives the tile lines of the run, placed as `placement` says. On a failure the preview keeps
// its black rows.
std::shared_ptr<const mapgen::TileSegment> ScanImage(const mapgen::ColorItemTable& table,
                                                     const image::Bitmap& picture,
                                                     const mapgen::MapPlacement& placement,
                                                     image::ImageControl& preview);

} // namespace app
