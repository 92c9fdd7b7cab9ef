#pragma once

#include "image/color_value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// One colour of a palette and its name.
struct PaletteEntry {
    image::ColorValue color = 0;
    std::string name;
    std::int64_t line =
        0; // of the palette file, counted from 1; 0 for entries not read from a file

    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// A GIMP palette (.gpl), which GIMP, Krita, Aseprite and LibreSprite read: the header, then one
// "R G B<tab>name" line per entry, lines ended by LF.
std::string GimpPaletteText(std::string_view paletteName, const std::vector<PaletteEntry>& entries);

// The entries of a GIMP palette, in order. Throws std::runtime_error "<file>:<line>: <what>" for a
// text that does not start with "GIMP Palette", a colour line that is not three numbers of 0 to
// 255 (optionally followed by a name), a byte 0, which no palette holds, and more colours than
// the colour-item table holds; `file` names the palette in messages.
std::vector<PaletteEntry> ParseGimpPalette(std::string_view text, const std::string& file);

// As ParseGimpPalette for the file at `path`, read a piece at a time, so that reading stops at
// the first line at fault. Throws "Cannot open file ..." when it cannot be read.
std::vector<PaletteEntry> ReadGimpPaletteFile(const std::string& path);

} // namespace cli
