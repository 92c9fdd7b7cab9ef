#pragma once

#include "image/bitmap.h"
#include "mapgen/color_item_table.h"

#include <chrono>

namespace image {
class ImageControl;
}

namespace mapgen {
class MapDocument;
}

namespace app {

// The scan of the Start command. Walks every row of `picture`, indexing the pixels whose colour is
// in `table`, showing each visited row black in `preview` and repainting it after rows 0, 5, 10,
// ...; then sets `document` to its text and a line break followed by one tile line per matched
// pixel, and shows the picture in the preview again. Returns the time the scan and the document's
// update took. On a failure the document is left as it was and the preview keeps its black rows.
std::chrono::nanoseconds ScanImage(const mapgen::ColorItemTable& table,
                                   const image::Bitmap& picture, image::ImageControl& preview,
                                   mapgen::MapDocument& document);

} // namespace app
