#pragma once

#include "image/bitmap.h"
#include "image/bmp_source.h"
#include "image/byte_stream.h"
#include "image/transparency.h"

#include <cstdint>
#include <span>

namespace image {

// Decodes a whole BMP file held in memory. No bytes give an empty picture (0 x 0). Throws
// BmpError, a std::runtime_error whose message is the one to show the user; a picture is either
// decoded whole or not at all. With Transparency::Keep, a pixel whose alpha channel (an alpha mask
// beside bit fields) is 0 is marked fully transparent, unless every pixel's alpha is 0: such files
// are commonly written by programs that leave the channel unset, and are meant to be opaque.
Bitmap DecodeBmp(std::span<const std::uint8_t> bytes,
                 Transparency transparency = Transparency::Ignore);

// As above, reading the BMP from `source` piece by piece: uncompressed pixels a band of rows at a
// time, run-length data in pieces of a fixed size, so that the whole file is never held. Pixel
// memory is only taken once the file is known to hold what the picture needs.
Bitmap DecodeBmp(BmpSource& source, Transparency transparency = Transparency::Ignore);

// As above for an uncompressed BMP read in order: `start` holds its first bytes, through its
// colour table, and `rest` gives the bytes that follow (a pipe). The rows are decoded a band at a
// time as they arrive, into memory that grows with them, so that the file is never held whole
// and a stream that declares more than it holds costs what it holds. Throws as DecodeBmp,
// Truncated when `rest` ends before the last row.
Bitmap DecodeBmpRows(std::span<const std::uint8_t> start, ByteStream& rest,
                     Transparency transparency = Transparency::Ignore);

} // namespace image
