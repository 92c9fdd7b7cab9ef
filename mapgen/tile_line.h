#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace mapgen {

// The text of a tile line, `<tile x="X" y="Y" z="7" ground="ITEM"/>`, where X and Y are the
// pixel's column and row plus Offset: the one place that knows it. A line is its column's part
// `<tile x="X`, its row's part `" y="Y` and its item's part `" z="7" ground="ITEM"/>`, so that a
// scan makes a row's part once for the row and an item's part once for the run.
class TileLine {
public:
    static constexpr std::uint32_t Offset = 20;

private:
    static constexpr std::string_view ColumnStart = "<tile x=\"";
    static constexpr std::string_view RowStart = "\" y=\"";
    static constexpr std::string_view ItemStart = "\" z=\"7\" ground=\"";
    static constexpr std::string_view ItemEnd = "\"/>";
    static constexpr std::size_t MaxPositionDigits = 10; // of a 32-bit unsigned value
    static constexpr std::size_t MaxItemDigits = 11;     // of a 32-bit signed value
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
        ItemStart.size() + MaxItemDigits + ItemEnd.size();

    // Each writes its part at `out`, which has room for the most it takes, and returns its end.
    static char* writeColumnPart(char* out, std::uint32_t column) {
        // One copy of a fixed size, which the digits then partly cover: the scan's hottest step.
        std::memcpy(out, PaddedColumnStart.data(), PaddedColumnStart.size());
        out += ColumnStart.size();
        return std::to_chars(out, out + MaxPositionDigits, column + Offset).ptr;
    }
    static char* writeRowPart(char* out, std::uint32_t row) {
        out = append(out, RowStart);
        return std::to_chars(out, out + MaxPositionDigits, row + Offset).ptr;
    }
    static char* writeItemPart(char* out, std::int32_t item) {
        out = append(out, ItemStart);
        out = std::to_chars(out, out + MaxItemDigits, item).ptr;
        return append(out, ItemEnd);
    }

    static std::size_t columnPartLength(std::uint32_t column) {
        return ColumnStart.size() + decimalDigits(column + Offset);
    }
    static std::size_t rowPartLength(std::uint32_t row) {
        return RowStart.size() + decimalDigits(row + Offset);
    }
    static std::string itemPart(std::int32_t item) {
        char part[MaxItemPartLength];
        return std::string(part, writeItemPart(part, item));
    }

    // The line of the pixel at (column, row) whose item's part is `itemPart`.
    static std::string text(std::uint32_t column, std::uint32_t row, std::string_view itemPart) {
        char start[MaxColumnPartLength + MaxRowPartLength];
        std::string line(start, writeRowPart(writeColumnPart(start, column), row));
        line.append(itemPart);
        return line;
    }
    static std::string text(std::uint32_t column, std::uint32_t row, std::int32_t item) {
        return text(column, row, itemPart(item));
    }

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
};

} // namespace mapgen
