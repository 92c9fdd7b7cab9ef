#include "mapgen/map_document.h"

#include "lists/default_pairs.h"
#include "tests/mapgen/scan_fixtures.h"
#include "tests/support/default_table.h"
#include "tests/support/document_text.h"
#include "tests/support/picture.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using mapgentest::TileLine;
using testsupport::Declaration;
using testsupport::JoinCrLf;
using testsupport::MapTag;

TEST(MapTexts, AreExact) {
    EXPECT_EQ(mapgen::MapHeader, Declaration + "\n" + MapTag);
    EXPECT_EQ(mapgen::TileFormat, "<tile x=\"%s\" y=\"%s\" z=\"%s\" ground=\"%s\"/>");
    EXPECT_EQ(mapgen::MapFooter, "</map>");
    EXPECT_EQ(mapgen::DocumentStart, Declaration + "\r\n" + MapTag + "\r\n");
}

TEST(MapDocumentBytes, TwoByOneWithTheRightPixelUnmatchedByteForByte) {
    const mapgen::ColorItemTable table = testsupport::DefaultTable();
    image::Bitmap bitmap(2, 1);
    bitmap.setPixel(0, 0, 13369395);
    bitmap.setPixel(1, 0, 12345);
    EXPECT_EQ(mapgen::MapDocumentBytes(bitmap, table),
              "<?xml version=\"1.0\"?>\r\n"
              "<map width=\"9000\" height=\"9000\"  templex=\"0\" templey=\"0\" templez=\"0\">\r\n"
              "<tile x=\"20\" y=\"20\" z=\"7\" ground=\"4608\"/>\r\n"
              "</map>");
}

struct DocumentCase {
    const char* name;
    int width;
    int height;
    std::vector<image::ColorValue> pixels; // row by row
    Lines items;
    Lines colors;
    Lines tiles;
};

void PrintTo(const DocumentCase& c, std::ostream* os) {
    *os << c.name;
}

class SmallPicture : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(SmallPicture, GivesTheDocument) {
    const DocumentCase& c = GetParam();
    mapgen::ColorItemTable table;
    mapgen::BuildColorItemTable(table, c.items, c.colors);
    const image::Bitmap bitmap = testsupport::Picture(c.width, c.height, c.pixels);
    Lines lines{Declaration, MapTag};
    lines.insert(lines.end(), c.tiles.begin(), c.tiles.end());
    lines.emplace_back("</map>");
    EXPECT_EQ(mapgen::MapDocumentBytes(bitmap, table), JoinCrLf(lines));
}

const Lines DefaultItems = lists::DefaultLines(lists::Column::Item);
const Lines DefaultColors = lists::DefaultLines(lists::Column::Color);

INSTANTIATE_TEST_SUITE_P(
    Pictures, SmallPicture,
    ::testing::Values(
        DocumentCase{"OnePixelOfItem4608",
                     1,
                     1,
                     {13369395},
                     DefaultItems,
                     DefaultColors,
                     {TileLine(0, 0, 4608)}},
        DocumentCase{"RowsTopToBottomLeftToRight",
                     2,
                     2,
                     {255, 65280, 16711680, 0},
                     {"1", "2", "3", "4"},
                     {"255", "65280", "16711680", "0"},
                     {TileLine(0, 0, 1), TileLine(1, 0, 2), TileLine(0, 1, 3), TileLine(1, 1, 4)}},
        DocumentCase{"NoMatchGivesThreeLines", 2, 2, {1, 2, 3, 4}, DefaultItems, DefaultColors, {}},
        DocumentCase{"EmptyTableMatchesNotEvenBlack", 1, 1, {0}, {}, {}, {}},
        DocumentCase{"NegativeItemAndLeadingZeros",
                     3,
                     1,
                     {255, 0, 255},
                     {"-5", "0042"},
                     {"0", "255"},
                     {TileLine(0, 0, 42), TileLine(1, 0, -5), TileLine(2, 0, 42)}},
        DocumentCase{"MultiDigitCoordinates",
                     120,
                     1,
                     std::vector<image::ColorValue>(120, 7),
                     {"9"},
                     {"7"},
                     [] {
                         Lines tiles;
                         for (int x = 0; x < 120; ++x) {
                             tiles.push_back(TileLine(x, 0, 9));
                         }
                         return tiles;
                     }()},
        // -1 is the word of an opaque white pixel, -16777216 has black's low 24 bits.
        DocumentCase{"NegativeAndWideColoursNeverMatch",
                     3,
                     1,
                     {16777215, 0, 1},
                     {"1", "2", "3"},
                     {"-1", "-16777216", "16777217"},
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapDocumentBytes, EmptyPictureGivesThreeLines) {
    mapgen::ColorItemTable table;
    mapgen::BuildColorItemTable(table, {"1"}, {"0"});
    EXPECT_EQ(mapgen::MapDocumentBytes(image::Bitmap(), table),
              JoinCrLf({Declaration, MapTag, "</map>"}));
}

TEST(MapDocumentBytes, AgreesWithThePixelByPixelWalkOnRandomPictures) {
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        const mapgen::ColorItemTable table = mapgentest::RandomTable(random);
        const int width = 1 + static_cast<int>(random() % 40);
        const int height = 1 + static_cast<int>(random() % 30);
        const image::Bitmap bitmap = mapgentest::RandomPicture(random, table, width, height);
        ASSERT_EQ(mapgen::MapDocumentBytes(bitmap, table),
                  mapgentest::ReferenceDocument(bitmap, table))
            << "seed " << seed;
    }
}

} // namespace
