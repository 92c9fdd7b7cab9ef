/*
 * Turns palette entries into the text of a GIMP palette and back. Writing puts one line for each
 * entry under a fixed header. Reading checks the first line, passes over blank lines, comments and
 * header fields, and takes three channels and a name from each other line. The first bad line
 * throws with the file and line number, so a caller never gets part of a palette.
 */
#include "cli/gimp_palette.h"

#include "lists/list_file.h"
#include "util/integer_text.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace cli {

namespace {

constexpr std::string_view Magic = "GIMP Palette";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The next number of 0 to 255 at the start of `rest` after blanks, which it then leaves.
bool TakeChannel(std::string_view& rest, int& value) {
    while (!rest.empty() && IsBlank(rest.front())) {
        rest.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // from_chars reads a minus sign, so "-1" parses and is refused by the range; a number too
    // large for an int sets the error.
    if (error != std::errc() || end == rest.data() || value < 0 || value > 255) {
        return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    // The number must end at a blank or the end of the line, so "12a" and "255,0,0" fail.
    return rest.empty() || IsBlank(rest.front());
}

} // namespace

std::string GimpPaletteText(std::string_view paletteName,
                            const std::vector<PaletteEntry>& entries) {
    std::string text =
        std::string(Magic) + "\nName: " + std::string(paletteName) + "\nColumns: 0\n#\n";
    for (const PaletteEntry& entry : entries) {
        char rgb[16];
        // Red is the low byte: 0x0000FF is written as "255   0   0". With the tab and closing zero
        // this takes 13 bytes.
        std::snprintf(rgb, sizeof rgb, "%3d %3d %3d\t", entry.color & 0xFF,
                      (entry.color >> 8) & 0xFF, (entry.color >> 16) & 0xFF);
        text += rgb + entry.name + "\n";
    }
    return text;
}

std::vector<PaletteEntry> ParseGimpPalette(std::string_view text, const std::string& file) {
    const lists::Lines lines = lists::SplitLines(text);
    if (lines.empty() || util::Trim(lines.front()) != Magic) {
        throw std::runtime_error(file + ":1: a GIMP palette starts with \"GIMP Palette\"");
    }
    std::vector<PaletteEntry> entries;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = util::Trim(lines[i]);
        if (line.empty() || line.starts_with('#') || line.starts_with("Name:") ||
            line.starts_with("Columns:")) {
            continue;
        }
        std::string_view rest = line;
        int red = 0;
        int green = 0;
        int blue = 0;
        if (!TakeChannel(rest, red) || !TakeChannel(rest, green) || !TakeChannel(rest, blue)) {
            throw std::runtime_error(file + ":" + std::to_string(i + 1) + ": '" +
                                     std::string(line) +
                                     "' is no colour: three numbers of 0 to 255 and a name");
        }
        // What follows the third number is the name, which may be empty. The line is counted from
        // 1, the magic line being the first.
        entries.push_back(
            {image::MakeColorValue(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                   static_cast<std::uint8_t>(blue)),
             std::string(util::Trim(rest)), static_cast<int>(i + 1)});
    }
    return entries;
}

} // namespace cli
