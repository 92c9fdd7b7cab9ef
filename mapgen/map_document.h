#pragma once

#include "image/bitmap.h"
#include "mapgen/color_item_table.h"

#include <string>
#include <string_view>

namespace mapgen {

// The fixed texts of a map document. The header is the declaration and the map start tag with one
// LF between them; it stays one line in the view until the tiles are added.
inline constexpr std::string_view MapHeader =
    "<?xml version=\"1.0\"?>\n"
    "<map width=\"9000\" height=\"9000\"  templex=\"0\" templey=\"0\" templez=\"0\">";
inline constexpr std::string_view TileFormat = "<tile x=\"%s\" y=\"%s\" z=\"%s\" ground=\"%s\"/>";
inline constexpr std::string_view MapFooter = "</map>";

// What a completed document holds before its first tile line: the header's two lines, each ending
// in CR LF.
inline constexpr std::string_view DocumentStart =
    "<?xml version=\"1.0\"?>\r\n"
    "<map width=\"9000\" height=\"9000\"  templex=\"0\" templey=\"0\" templez=\"0\">\r\n";

// The bytes of the document that a completed run over `bitmap` saves: DocumentStart, every tile
// line followed by CR LF, and MapFooter with no line break after it.
std::string MapDocumentBytes(const image::Bitmap& bitmap, const ColorItemTable& table);

} // namespace mapgen
