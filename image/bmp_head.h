#pragma once

#include "image/bmp_info.h"
#include "image/bmp_source.h"

namespace image {

// Reads the headers of the BMP in `source` from its first BmpHeadBytes, however long the headers
// say they are. Throws BmpError as ReadBmpInfo does.
BmpInfo ReadBmpHead(BmpSource& source);

} // namespace image
