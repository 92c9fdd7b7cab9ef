#include "mapgen/tile_line.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

using mapgen::TileLine;

// The text of a line and the lengths of its parts, which the segment's index adds up without
// writing the line, at the edges of the digits and of the 32-bit values.
struct LineCase {
    const char* name;
    std::uint32_t column;
    std::uint32_t row;
    std::int32_t item;
    const char* text;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class TileLineText : public ::testing::TestWithParam<LineCase> {};

TEST_P(TileLineText, IsWrittenAndMeasuredAlike) {
    const LineCase& c = GetParam();
    const std::string line = TileLine().text(c.column, c.row, c.item);
    EXPECT_EQ(line, c.text);
    const std::string itemPart = TileLine().itemPart(c.item);
    EXPECT_EQ(TileLine().columnPartLength(c.column) + TileLine().rowPartLength(c.row) +
                  itemPart.size(),
              line.size());
    EXPECT_LE(itemPart.size(), TileLine::MaxItemPartLength);
    EXPECT_EQ(TileLine().text(c.column, c.row, itemPart), line);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TileLineText,
    ::testing::Values(
        LineCase{"FirstPixel", 0, 0, 4608, R"(<tile x="20" y="20" z="7" ground="4608"/>)"},
        LineCase{"OneMoreDigit", 79, 980, 0, R"(<tile x="99" y="1000" z="7" ground="0"/>)"},
        LineCase{"NegativeItem", 3, 1, -5, R"(<tile x="23" y="21" z="7" ground="-5"/>)"},
        LineCase{"LargestValues", 4294967275u, 4294967275u, -2147483647 - 1,
                 R"(<tile x="4294967295" y="4294967295" z="7" ground="-2147483648"/>)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A written line reads back as the tile it was written for, on every floor and at the items'
// edges; anything short of it, or past the map's range, is left to the general reading.
TEST(TileLineRead, ReadsBackWhatItWrites) {
    for (const std::uint32_t floor : {0u, 7u, 15u}) {
        for (const std::int32_t item : {0, 4608, -2147483647 - 1, 2147483647}) {
            const TileLine writer({.originX = 0, .originY = 0, .floor = floor});
            const std::string line = writer.text(65535, 3, item) + "\r\n";
            mapgen::MapTile tile;
            EXPECT_EQ(TileLine::read(line, tile), line.size() - 2) << line;
            EXPECT_EQ(tile, (mapgen::MapTile{65535, 3, floor, item})) << line;
        }
    }
    mapgen::MapTile tile;
    const std::string written = TileLine().text(0, 0, 1);
    EXPECT_EQ(TileLine::read(written.substr(0, written.size() - 1), tile), 0u);
    EXPECT_EQ(TileLine::read(R"(<tile x="65536" y="0" z="7" ground="1"/>)", tile), 0u);
    EXPECT_EQ(TileLine::read(R"(<tile x="1"  y="0" z="7" ground="1"/>)", tile), 0u);
}

} // namespace
