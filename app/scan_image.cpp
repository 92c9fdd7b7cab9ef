/*
 * Drives the tile indexing and the preview row by row in step, so that the blackened area follows
 * the scan.
 */
#include "app/scan_image.h"

#include "image/ui/image_control.h"

namespace app {

namespace {

// The preview is repainted after every fifth row, counted from the first.
constexpr int RepaintEvery = 5;

} // namespace

std::shared_ptr<const mapgen::TileSegment> ScanImage(const mapgen::ColorItemTable& table,
                                                     const image::Bitmap& picture,
                                                     const mapgen::MapPlacement& placement,
                                                     image::ImageControl& preview) {
    try {
        auto tiles = std::make_shared<mapgen::TileSegment>(
            picture, table, mapgen::TransparentMode::Convert, placement);
        int refreshCounter = 0;
        int firstUnpainted = 0;
        for (int row = 0; row < picture.height(); ++row) {
            tiles->indexNextRow();
            preview.setBlackRows(row + 1);
            // The counter is 0 at row 0, runs 1 to 4 over rows 1 to 4 and is 0 again for row 5.
            // That repaint covers rows 1 to 5, passed as 1 and 6, since the end is exclusive.
            if (refreshCounter == 0) {
                preview.repaintRows(firstUnpainted, row + 1);
                firstUnpainted = row + 1;
                refreshCounter = 1;
            } else {
                refreshCounter = (refreshCounter + 1) % RepaintEvery;
            }
        }
        return tiles;
    } catch (...) {
        // The half-indexed tiles are released while the caller receives the original exception.
        preview.applyBlackRows();
        throw;
    }
}

} // namespace app
