#include "mapgen/ui/scan_image.h"

#include "mapgen/tile_scanner.h"
#include "widgets/image_control.h"
#include "widgets/text_view.h"

#include <algorithm>

namespace mapgen {

namespace {

// The preview is repainted after every fifth row, counted from the first.
constexpr int RepaintEvery = 5;

void Blacken(image::Bitmap& picture, int row) {
    std::uint32_t* pixels = picture.mutableRow(row);
    std::fill(pixels, pixels + picture.width(), image::Bitmap::OpaqueBits);
}

} // namespace

std::chrono::nanoseconds ScanImage(const ColorItemTable& table, const widgets::ImageControl& source,
                                   widgets::ImageControl& preview, widgets::TextView& view) {
    using Clock = std::chrono::steady_clock;
    const image::Bitmap& picture = source.picture();
    TileScanner scanner(table);
    std::string tiles;
    int refreshCounter = 0;
    int firstUnpainted = 0;
    const Clock::time_point start = Clock::now();

    for (int row = 0; row < picture.height(); ++row) {
        scanner.scanRows(picture, row, row + 1, tiles);
        Blacken(preview.pictureForDrawing(), row);
        if (refreshCounter == 0) {
            preview.repaintRows(firstUnpainted, row + 1);
            firstUnpainted = row + 1;
            refreshCounter = 1;
        } else {
            refreshCounter = (refreshCounter + 1) % RepaintEvery;
        }
    }
    // The header's line break becomes a line end here, and the tiles follow as lines of their own.
    view.setText(view.text());
    view.appendTerminatedLines(std::move(tiles));
    const Clock::time_point end = Clock::now();

    preview.setPicture(picture);
    return end - start;
}

} // namespace mapgen
