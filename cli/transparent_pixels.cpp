/*
 * Puts into words what becomes of a picture's fully transparent pixels. TransparentPixelsFate
 * builds the phrase from the counts, and WarnOfTransparentPixels sets it in a warning that stays
 * silent when there are no such pixels.
 */
#include "cli/transparent_pixels.h"

#include "cli/error_output.h"
#include "image/rgb_text.h"

namespace cli {

namespace {

// Colours named one by one; the rest are summed.
constexpr std::size_t NamedColors = 3;

} // namespace

std::string TransparentPixelsFate(const mapgen::TransparentPixelCount& count,
                                  mapgen::TransparentMode mode) {
    if (mode == mapgen::TransparentMode::Skip) {
        return "skipped, no tile";
    }
    std::string text = "converted as the colour stored under them";
    // A colon leads into the first detail and commas part the rest; with no tiles at all, the
    // unmatched count follows the colon.
    const char* separator = ": ";
    std::uint64_t others = 0;
    for (std::size_t i = 0; i < count.tiles.size(); ++i) {
        const mapgen::TransparentPixelCount::Tiles& tiles = count.tiles[i];
        if (i >= NamedColors) {
            others += tiles.pixels;
            continue;
        }
        text += separator + std::to_string(tiles.pixels) + " as " + image::RgbText(tiles.color) +
                " into tiles of item " + std::to_string(tiles.item);
        separator = ", ";
    }
    // Pixels are left over only when there are more than three entries, so the subtraction below
    // cannot wrap. With entries of 9, 5, 4, 2 and 1 pixels the last two read "3 as 2 other colours
    // into tiles".
    if (others > 0) {
        text += ", " + std::to_string(others) + " as " +
                std::to_string(count.tiles.size() - NamedColors) + " other colours into tiles";
    }
    if (count.unmatched > 0) {
        text += separator + std::to_string(count.unmatched) + " unmatched";
    }
    return text;
}

void WarnOfTransparentPixels(std::ostream& err, const std::string& picture,
                             const mapgen::TransparentPixelCount& count) {
    if (count.pixels == 0) {
        return;
    }
    // The mode is fixed to Convert because the warning offers skipping as the alternative, so it
    // suits only runs that convert these pixels.
    err << ProgramName << ": warning: " << picture << ": fully transparent pixels: " << count.pixels
        << ", " << TransparentPixelsFate(count, mapgen::TransparentMode::Convert)
        << "; --transparent skip makes no tile for them\n";
}

} // namespace cli
