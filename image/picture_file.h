#pragma once

#include "image/bitmap.h"
#include "image/bmp_info.h"
#include "image/png_file.h"
#include "image/transparency.h"

#include <functional>
#include <optional>
#include <string>

namespace image {

// The picture in the BMP or PNG file at `path`, told apart by the PNG signature; a file of 0
// bytes is an empty picture. The file is opened once: a PNG is read as a stream, a BMP in a
// regular file where its decoder asks, a BMP on a pipe as far as its headers say it needs.
// Throws the loaders' failures: std::runtime_error "Cannot open file "<full path>". <reason>"
// when the file cannot be read, BmpError for a bad BMP (any file that is no PNG), the PNG
// reader's failures for a bad PNG.
Bitmap LoadPictureFile(const std::string& path, Transparency transparency = Transparency::Ignore);

// The headers of a picture file: those of a BMP or of a PNG, neither for a 0-byte file.
struct PictureHeader {
    std::optional<BmpInfo> bmp;
    std::optional<PngInfo> png;
};

// The headers of the picture file at `path`, read from as few bytes as the kind allows; throws as
// LoadPictureFile.
PictureHeader ReadPictureFileHeader(const std::string& path);

// The headers of a picture file and, when asked for, its pixels.
struct PictureContents {
    PictureHeader header;
    std::optional<Bitmap> pixels;
};

// The headers of the picture file at `path` and, when `withPixels` asks for them once it has seen
// the headers, its pixels, from one reading of the file, so that a pipe serves as well as a file;
// throws as LoadPictureFile.
PictureContents ReadPictureFile(const std::string& path, Transparency transparency,
                                const std::function<bool(const PictureHeader&)>& withPixels);

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size that the headers of the picture file at `path` declare; nothing for a 0-byte file.
std::optional<PictureSize> ReadPictureFileSize(const std::string& path);

} // namespace image
