#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mapgen {

// One tile line, `<tile x="X" y="Y" z="7" ground="ITEM"/>`, where X and Y are the pixel's column
// and row plus 20.
inline constexpr std::string_view TileLineStart = "<tile x=\"";
inline constexpr std::string_view TileLineY = "\" y=\"";
inline constexpr std::string_view TileLineGround = "\" z=\"7\" ground=\"";
inline constexpr std::string_view TileLineEnd = "\"/>";
inline constexpr std::size_t TileLineFixedLength =
    TileLineStart.size() + TileLineY.size() + TileLineGround.size() + TileLineEnd.size();
// Tile positions are offset by this much from the pixel's column and row.
inline constexpr std::uint32_t TileOffset = 20;

inline std::size_t DecimalDigits(std::uint32_t value) {
    std::size_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// The tile line of the pixel at (column, row) with the item's decimal text, into `out`.
inline void FormatTileLine(std::uint32_t column, std::uint32_t row, std::string_view itemText,
                           std::string& out) {
    char number[16];
    out.assign(TileLineStart);
    out.append(number, std::to_chars(number, number + sizeof number, column + TileOffset).ptr);
    out.append(TileLineY);
    out.append(number, std::to_chars(number, number + sizeof number, row + TileOffset).ptr);
    out.append(TileLineGround);
    out.append(itemText);
    out.append(TileLineEnd);
}

} // namespace mapgen
