#pragma once

#include "image/bitmap.h"
#include "image/bmp_info.h"
#include "image/transparency.h"

#include <optional>
#include <string>

namespace image {

// Reads the BMP file at `path` and decodes it (see DecodeBmp); a file of 0 bytes is an empty
// picture. Throws std::runtime_error "Cannot open file "<full path>". <reason>" when the file
// cannot be read, BmpError when it cannot be decoded.
Bitmap LoadBmpFile(const std::string& path, Transparency transparency = Transparency::Ignore);

// The headers of the BMP file at `path`, read from its first bytes; none for a file of 0 bytes.
// Throws as LoadBmpFile does.
std::optional<BmpInfo> ReadBmpFileInfo(const std::string& path);

} // namespace image
