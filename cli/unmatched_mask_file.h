#pragma once

#include "cli/output_target.h"
#include "image/bitmap.h"
#include "mapgen/color_item_table.h"
#include "mapgen/transparent_mode.h"

#include <ostream>
#include <string>

namespace cli {

// Writes the unmatched mask of `picture` (see UnmatchedMask) as an 8-bit RGB PNG to `path` ("-"
// for `standardOutput`), replacing the file atomically. Throws std::runtime_error for an empty
// picture, which a PNG cannot hold, and the writer's failures.
void WriteUnmatchedMask(const std::string& path, const image::Bitmap& picture,
                        const mapgen::ColorItemTable& table, mapgen::TransparentMode transparent,
                        std::ostream& standardOutput);

// As above into `output`, which the caller commits; `path` names it in messages.
void WriteUnmatchedMask(OutputTarget& output, const std::string& path, const image::Bitmap& picture,
                        const mapgen::ColorItemTable& table, mapgen::TransparentMode transparent);

} // namespace cli
