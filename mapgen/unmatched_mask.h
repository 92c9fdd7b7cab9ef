#pragma once

#include "image/bitmap.h"
#include "mapgen/color_item_table.h"
#include "mapgen/transparent_mode.h"

#include <cstdint>
#include <span>

namespace mapgen {

class ColorLookup;

// The colour every unmatched pixel takes in a mask: magenta, which maps rarely use and which no
// faded colour can be.
inline constexpr image::ColorValue UnmatchedMaskColor = 0xFF00FF;

// `picture` with every pixel that a pair in use matches faded three quarters towards white and
// every other pixel UnmatchedMaskColor, so that the holes of the map stand out. Fully transparent
// pixels that a run skips are no holes: they are white.
image::Bitmap UnmatchedMask(const image::Bitmap& picture, const ColorItemTable& table,
                            TransparentMode transparent = TransparentMode::Convert);

// Row y of UnmatchedMask(picture, ...) into `out`, picture.width() words, for the table that
// `lookup` was made from; a mask made a row at a time never holds a second picture.
void MaskPictureRow(const image::Bitmap& picture, int y, const ColorLookup& lookup,
                    TransparentMode transparent, std::span<std::uint32_t> out);

// Turns a row of pixels (Bitmap words) into their mask in place, as UnmatchedMask does, for the
// table that `lookup` was made from.
void MaskRow(std::span<std::uint32_t> pixels, const ColorLookup& lookup);

// The number of pixels of `picture` that no pair of `lookup`'s table matches.
std::uint64_t CountUnmatched(const image::Bitmap& picture, const ColorLookup& lookup);

} // namespace mapgen
