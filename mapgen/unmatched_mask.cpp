/*
 * Shows which pixels of a picture a colour table matches by rewriting them as a faded copy or a
 * marker colour. UnmatchedMask makes one lookup and goes through MaskPictureRow for each row,
 * which copies the row and lets MaskRow rewrite the copy in place. CountUnmatched applies the same
 * test but only counts.
 */
#include "mapgen/unmatched_mask.h"

#include "mapgen/color_lookup.h"

#include <algorithm>

namespace mapgen {

namespace {

// Each channel becomes a quarter of itself plus three quarters of 255, rounded down: 0 gives 191,
// 100 gives 216 and 255 stays 255. No channel falls below 191, so the result can't equal the
// marker, whose green is 0.
std::uint32_t Faded(std::uint32_t pixel) {
    std::uint32_t faded = image::Bitmap::OpaqueBits;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t channel = (pixel >> shift) & 0xFF;
        faded |= ((channel + 3 * 255) / 4) << shift;
    }
    return faded;
}

} // namespace

void MaskRow(std::span<std::uint32_t> pixels, const ColorLookup& lookup) {
    LastColor last = lookup.walkStart();
    for (std::uint32_t& pixel : pixels) {
        pixel = lookup.entryOfPixel(pixel, last) >= 0
                    ? Faded(pixel)
                    : static_cast<std::uint32_t>(UnmatchedMaskColor) | image::Bitmap::OpaqueBits;
    }
}

void MaskPictureRow(const image::Bitmap& picture, int y, const ColorLookup& lookup,
                    TransparentMode transparent, std::span<std::uint32_t> out) {
    const std::span in(picture.row(y), static_cast<std::size_t>(picture.width()));
    std::copy(in.begin(), in.end(), out.begin());
    MaskRow(out.first(in.size()), lookup);
    if (transparent == TransparentMode::Skip) {
        for (std::size_t x = 0; x < in.size(); ++x) {
            // Tested on the source row, as MaskRow has already made the copy opaque.
            if (image::Bitmap::IsTransparent(in[x])) {
                out[x] = 0xFFFFFFu | image::Bitmap::OpaqueBits;
            }
        }
    }
}

image::Bitmap UnmatchedMask(const image::Bitmap& picture, const ColorItemTable& table,
                            TransparentMode transparent) {
    const ColorLookup lookup(table);
    image::Bitmap mask(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        MaskPictureRow(picture, y, lookup, transparent,
                       std::span(mask.mutableRow(y), static_cast<std::size_t>(picture.width())));
    }
    return mask;
}

// Takes no TransparentMode: fully transparent pixels go through the lookup like the others.
std::uint64_t CountUnmatched(const image::Bitmap& picture, const ColorLookup& lookup) {
    std::uint64_t unmatched = 0;
    LastColor last = lookup.walkStart();
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint32_t* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            unmatched += lookup.entryOfPixel(row[x], last) < 0 ? 1 : 0;
        }
    }
    return unmatched;
}

} // namespace mapgen
