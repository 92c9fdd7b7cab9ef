#pragma once

#include "image/bitmap.h"
#include "util/file_io.h"

#include <optional>
#include <string>

namespace image {

// The picture in the BMP or PNG file at `path`, told apart by the PNG signature; a file of 0
// bytes is an empty picture. Throws the loaders' failures: std::runtime_error "Cannot open file
// "<full path>". <reason>" when the file cannot be read, BmpError for a bad BMP (any file that is
// no PNG), std::runtime_error "PNG image is not valid: <reason>" for a bad PNG.
Bitmap LoadPictureFile(const std::string& path);

// The whole file at `path` when it is a PNG or cannot be read twice (a pipe); nothing for a regular
// file that is no PNG, which the BMP reader reads where it needs. Throws std::runtime_error
// "Cannot open file "<full path>". <reason>" when the file cannot be read.
std::optional<util::FileBytes> ReadUnlessBmpFile(const std::string& path);

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size that the header of the BMP or PNG file at `path` declares, read from as few bytes as
// the kind allows; nothing for a file of 0 bytes. Throws as LoadPictureFile.
std::optional<PictureSize> ReadPictureFileSize(const std::string& path);

} // namespace image
