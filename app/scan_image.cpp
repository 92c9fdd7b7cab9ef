#include "app/scan_image.h"

#include "image/ui/image_control.h"
#include "mapgen/map_document.h"
#include "mapgen/tile_segment.h"

#include <memory>

namespace app {

namespace {

// The preview is repainted after every fifth row, counted from the first.
constexpr int RepaintEvery = 5;

} // namespace

std::chrono::nanoseconds ScanImage(const mapgen::ColorItemTable& table,
                                   const image::Bitmap& picture, image::ImageControl& preview,
                                   mapgen::MapDocument& document) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    try {
        auto tiles = std::make_shared<mapgen::TileSegment>(picture, table);
        int refreshCounter = 0;
        int firstUnpainted = 0;
        for (int row = 0; row < picture.height(); ++row) {
            tiles->indexNextRow();
            preview.setBlackRows(row + 1);
            if (refreshCounter == 0) {
                preview.repaintRows(firstUnpainted, row + 1);
                firstUnpainted = row + 1;
                refreshCounter = 1;
            } else {
                refreshCounter = (refreshCounter + 1) % RepaintEvery;
            }
        }
        // Setting the whole text splits the header's line break into a line end of its own.
        document.setTextWithTiles(document.text() + "\r\n", std::move(tiles));
    } catch (...) {
        preview.applyBlackRows();
        throw;
    }
    const Clock::time_point end = Clock::now();
    preview.setPicture(picture);
    return end - start;
}

} // namespace app
