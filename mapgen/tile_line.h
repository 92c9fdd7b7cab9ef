#pragma once

#include "mapgen/map_placement.h"
#include "mapgen/map_tile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace mapgen {

// The text of a tile line, `<tile x="X" y="Y" z="Z" ground="ITEM"/>`, where X and Y are the
// pixel's column and row plus the placement's origin and Z its floor: the one place that knows it.
// A line is its column's part `<tile x="X`, its row's part `" y="Y` and its item's part
// `" z="Z" ground="ITEM"/>`, so that a scan makes a row's part once for the row and an item's part
// once for the run.
class TileLine {
    static constexpr std::string_view ColumnStart = "<tile x=\"";
    static constexpr std::string_view RowStart = "\" y=\"";
    static constexpr std::string_view FloorStart = "\" z=\"";
    static constexpr std::string_view GroundStart = "\" ground=\"";
    static constexpr std::string_view ItemEnd = "\"/>";
    static constexpr std::size_t MaxPositionDigits = 10; // of a 32-bit unsigned value
    static constexpr std::size_t MaxFloorDigits = 2;
    static_assert(MaxMapFloor < 100);
    static constexpr std::size_t MaxItemDigits = 11; // of a 32-bit signed value
    static constexpr std::size_t MaxItemStartLength =
        FloorStart.size() + MaxFloorDigits + GroundStart.size();
    static constexpr std::array<char, 16> PaddedColumnStart = [] {
        std::array<char, 16> padded{};
        std::copy(ColumnStart.begin(), ColumnStart.end(), padded.begin());
        return padded;
    }();

public:
    // The most room each part takes.
    static constexpr std::size_t MaxColumnPartLength = ColumnStart.size() + MaxPositionDigits;
    static_assert(PaddedColumnStart.size() <= MaxColumnPartLength);
    static constexpr std::size_t MaxRowPartLength = RowStart.size() + MaxPositionDigits;
    static constexpr std::size_t MaxItemPartLength =
        MaxItemStartLength + MaxItemDigits + ItemEnd.size();

    // Throws what CheckPlacement throws for `placement`.
    explicit TileLine(const MapPlacement& placement = {})
        : m_originX(placement.originX), m_originY(placement.originY) {
        CheckPlacement(placement);
        char* out = append(m_itemStart.data(), FloorStart);
        out = std::to_chars(out, out + MaxFloorDigits, placement.floor).ptr;
        out = append(out, GroundStart);
        m_itemStartLength = static_cast<std::size_t>(out - m_itemStart.data());
    }

    // Each writes its part at `out`, which has room for the most it takes, and returns its end.
    char* writeColumnPart(char* out, std::uint32_t column) const {
        // One copy of a fixed size, which the digits then partly cover: the scan's hottest step.
        std::memcpy(out, PaddedColumnStart.data(), PaddedColumnStart.size());
        out += ColumnStart.size();
        return std::to_chars(out, out + MaxPositionDigits, column + m_originX).ptr;
    }
    char* writeRowPart(char* out, std::uint32_t row) const {
        out = append(out, RowStart);
        return std::to_chars(out, out + MaxPositionDigits, row + m_originY).ptr;
    }
    char* writeItemPart(char* out, std::int32_t item) const {
        out = append(out, std::string_view(m_itemStart.data(), m_itemStartLength));
        out = std::to_chars(out, out + MaxItemDigits, item).ptr;
        return append(out, ItemEnd);
    }

    std::size_t columnPartLength(std::uint32_t column) const {
        return ColumnStart.size() + decimalDigits(column + m_originX);
    }
    std::size_t rowPartLength(std::uint32_t row) const {
        return RowStart.size() + decimalDigits(row + m_originY);
    }
    std::string itemPart(std::int32_t item) const {
        char part[MaxItemPartLength];
        return std::string(part, writeItemPart(part, item));
    }
    std::uint32_t originX() const { return m_originX; }

    // The line of the pixel at (column, row) whose item's part is `itemPart`.
    std::string text(std::uint32_t column, std::uint32_t row, std::string_view itemPart) const {
        char start[MaxColumnPartLength + MaxRowPartLength];
        std::string line(start, writeRowPart(writeColumnPart(start, column), row));
        line.append(itemPart);
        return line;
    }
    std::string text(std::uint32_t column, std::uint32_t row, std::int32_t item) const {
        return text(column, row, itemPart(item));
    }

    // Reads, from the start of `text`, a line written exactly as a tile line is written, with
    // every value in range, into `tile`, and gives the length it took; 0 for anything else, such
    // as another spacing or a line cut off by the end of `text`.
    static std::size_t read(std::string_view text, MapTile& tile);

private:
    static char* append(char* out, std::string_view text) {
        std::memcpy(out, text.data(), text.size());
        return out + text.size();
    }
    static std::size_t decimalDigits(std::uint32_t value) {
        std::size_t digits = 1;
        while (value >= 10) {
            value /= 10;
            ++digits;
        }
        return digits;
    }

    std::uint32_t m_originX;
    std::uint32_t m_originY;
    std::array<char, MaxItemStartLength> m_itemStart{};
    std::size_t m_itemStartLength = 0;
};

} // namespace mapgen
