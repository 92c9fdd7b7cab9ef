/*
 * Walks the picture row by row and asks one ColorLookup, built once from the table, whether each
 * pixel's colour has an item.
 */
#include "cli/unmatched_mask.h"

#include "mapgen/color_lookup.h"

namespace cli {

namespace {

std::uint32_t Faded(std::uint32_t pixel) {
    std::uint32_t faded = image::Bitmap::OpaqueBits;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t channel = (pixel >> shift) & 0xFF;
        // Channel 0 gives 765 / 4 = 191 and 255 stays 255, so a faded green is at least 191 while
        // UnmatchedMaskColor has green 0.
        faded |= ((channel + 3 * 255) / 4) << shift;
    }
    return faded;
}

} // namespace

image::Bitmap UnmatchedMask(const image::Bitmap& picture, const mapgen::ColorItemTable& table) {
    const mapgen::ColorLookup lookup(table);
    image::Bitmap mask(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint32_t* in = picture.row(y);
        std::uint32_t* out = mask.mutableRow(y);
        for (int x = 0; x < picture.width(); ++x) {
            // Dropping the top byte looks up a fully transparent pixel by its stored colour.
            const auto color = static_cast<image::ColorValue>(in[x] & 0xFFFFFFu);
            out[x] = lookup.item(color) ? Faded(in[x])
                                        : static_cast<std::uint32_t>(UnmatchedMaskColor) |
                                              image::Bitmap::OpaqueBits;
        }
    }
    return mask;
}

} // namespace cli
