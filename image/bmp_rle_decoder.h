#pragma once

#include "image/bitmap.h"
#include "image/bmp_info.h"
#include "image/bmp_palette.h"

#include <cstdint>
#include <span>

namespace image {

// Decodes the RLE8 or RLE4 data that starts at info.pixelOffset into `bitmap`, a picture of the
// size in `info`. Pixels the data leaves unset take colour-table entry 0; runs and moves that
// leave the picture are clipped. Throws util::ByteReader::OutOfData when the data ends before
// the end-of-bitmap mark or the end of the last row.
void DecodeBmpRle(std::span<const std::uint8_t> bytes, const BmpInfo& info,
                  const BmpPalette& palette, Bitmap& bitmap);

} // namespace image
