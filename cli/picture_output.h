#pragma once

#include "cli/output_target.h"
#include "image/bitmap.h"

#include <CLI/CLI.hpp>

#include <string>

namespace cli {

// What a picture written by name is made as.
enum class PictureFormat { Png, Bmp };

// The format that `name` asks for: a name ending in .bmp (in any case) a 24-bit BMP, .png or "-"
// (standard output) a PNG. Throws std::runtime_error for any other name.
PictureFormat PictureFormatOf(const std::string& name);

// The required -o PICTURE option of a command that writes a picture, named as above.
void AddPictureOutputOption(CLI::App& command, std::string& output);

// Writes `picture`, which is not empty, to `output` as `format`; a PNG a row at a time, so that
// the file is never held whole. The caller commits.
void WritePicture(OutputTarget& output, const image::Bitmap& picture, PictureFormat format);

} // namespace cli
