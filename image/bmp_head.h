#pragma once

#include "image/bmp_info.h"
#include "image/bmp_source.h"

#include <cstdint>
#include <span>

namespace image {

// The headers of a BMP and the bytes they were read from, which hold its colour table too.
struct BmpHead {
    BmpInfo info;
    // Valid until the next read of the source.
    std::span<const std::uint8_t> bytes;
};

// Reads the headers from the first bytes of `source`, and all of it only when they reach further.
// Throws BmpError as ReadBmpInfo does.
BmpHead ReadBmpHead(BmpSource& source);

} // namespace image
