#pragma once

#include "image/bitmap.h"
#include "image/bmp_info.h"
#include "image/bmp_palette.h"
#include "image/bmp_source.h"

namespace image {

// Decodes the RLE8 or RLE4 data that starts at info.pixelOffset of `source`. Pixels the data
// leaves unset take colour-table entry 0; runs and moves that leave the picture are clipped.
// The data is read a bounded piece at a time, and gone through once before the picture is made:
// data that ends before the end-of-bitmap mark or the end of the last row fails as
// BmpError Truncated, a pixel past the colour table as Bad, both before any pixel memory is taken.
Bitmap DecodeBmpRle(BmpSource& source, const BmpInfo& info, const BmpPalette& palette);

} // namespace image
