/*
 * Checks how an origin, a floor and a map size shape the map header, the tile lines and the limits
 * a picture must keep. The central test builds the expected lines by hand from a random picture,
 * then compares them with a document written whole and with a segment asked line by line, so that
 * computed line positions and written text must agree. Further tests cover refusals: values out of
 * range, pictures that reach too far, and layers that cannot share a document.
 */
#include "mapgen/map_placement.h"

#include "mapgen/map_document.h"
#include "mapgen/tile_segment.h"
#include "scan_fixtures.h"
#include "tests/support/default_table.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

namespace {

using mapgen::MapPlacement;

TEST(MapHeaderText, OfTheDefaultsIsTheFixedHeader) {
    EXPECT_EQ(mapgen::MapHeaderText({}), mapgen::MapHeader);
    MapPlacement placement;
    placement.mapWidth = 0;
    placement.mapHeight = 65535;
    // The header parts its two lines with a bare line feed here; in a whole document the same
    // break is CR LF.
    EXPECT_EQ(mapgen::MapHeaderText(placement),
              testsupport::Declaration +
                  "\n<map width=\"0\" height=\"65535\"  templex=\"0\" templey=\"0\" "
                  "templez=\"0\">");
}

struct PlacementCase {
    const char* name;
    // The brace lists below give originX, originY, floor, mapWidth and mapHeight, in this order.
    MapPlacement placement;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

// The document of a picture whose columns and rows cross a power of ten once placed, written in
// one go and asked line by line, against one made by hand.
class PlacedSegment : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacedSegment, WritesAndAnswersTheLinesOfItsPlacement) {
    const MapPlacement& placement = GetParam().placement;
    std::mt19937 random(11);
    const mapgen::ColorItemTable table = testsupport::DefaultTable();
    const image::Bitmap picture = mapgentest::RandomPicture(random, table, 1234, 12);
    std::string expected;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // A pixel whose colour has no item gives no line, so line numbers run apart from pixel
            // numbers.
            if (const auto item = testsupport::ItemForColor(table, picture.pixel(x, y))) {
                expected += "<tile x=\"" + std::to_string(x + placement.originX) + "\" y=\"" +
                            std::to_string(y + placement.originY) + "\" z=\"" +
                            std::to_string(placement.floor) + "\" ground=\"" +
                            std::to_string(*item) + "\"/>\r\n";
            }
        }
    }
    const mapgen::MapDocument document =
        mapgen::CompletedMapDocument(picture, table, mapgen::TransparentMode::Convert, placement);
    const std::string header = testsupport::Declaration + "\r\n<map width=\"" +
                               std::to_string(placement.mapWidth) + "\" height=\"" +
                               std::to_string(placement.mapHeight) +
                               "\"  templex=\"0\" templey=\"0\" templez=\"0\">\r\n";
    // EXPECT_TRUE keeps a mismatch from printing both documents, which may hold up to 1234 x 12 =
    // 14808 tile lines each.
    EXPECT_TRUE(document.text() == header + expected + std::string(mapgen::MapFooter));

    const mapgen::TileSegment tiles(picture, table, mapgen::TransparentMode::Convert, placement);
    std::string asked;
    for (std::size_t i = 0; i < tiles.lineCount(); ++i) {
        // Line starts count bytes from the segment's first tile line, without the header, and
        // include the CR LF of the lines before. An offset 3 bytes into line i has to lead back to
        // i, and the length leaves the CR LF out.
        ASSERT_EQ(tiles.lineStart(i), asked.size()) << "line " << i;
        ASSERT_EQ(tiles.lineAt(asked.size() + 3), i);
        ASSERT_EQ(tiles.lineLength(i), tiles.line(i).size());
        asked += std::string(tiles.line(i)) + "\r\n";
    }
    EXPECT_EQ(asked, expected);
    EXPECT_GE(tiles.longestLine(), tiles.lineLength(tiles.lineCount() - 1));
}

// With 1234 columns and 12 rows, the origin 9500,9990 runs to 10733,10001, so both numbers gain a
// digit within the picture; FarCorner ends exactly at 65535,65535, the largest tile.
INSTANTIATE_TEST_SUITE_P(
    Placements, PlacedSegment,
    ::testing::Values(PlacementCase{"Defaults", {}},
                      PlacementCase{"CornerOfTheMap", {0, 0, 0, 1, 1}},
                      PlacementCase{"CrossingTenThousand", {9500, 9990, 15, 65535, 65535}},
                      PlacementCase{"FarCorner", {65535 - 1233, 65535 - 11, 10, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckPlacement, NamesTheValueOutsideItsLimits) {
    // Gives the message of the refusal, or an empty string when the placement is accepted.
    const auto messageOf = [](const MapPlacement& placement, int width, int height) {
        try {
            mapgen::CheckPlacement(placement, width, height);
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(messageOf({65536, 0, 7, 1, 1}, 1, 1), "The origin's x 65536 lies outside 0 to 65535");
    EXPECT_EQ(messageOf({0, 0, 16, 1, 1}, 1, 1), "The floor 16 lies outside 0 to 15");
    EXPECT_EQ(messageOf({0, 0, 7, 1, 70000}, 1, 1), "The map height 70000 lies outside 0 to 65535");
    EXPECT_EQ(messageOf({65535, 65535, 15, 65535, 65535}, 1, 1), "");
    EXPECT_EQ(messageOf({65535, 65535, 7, 1, 1}, 0, 0), "") << "an empty picture reaches nothing";
    EXPECT_EQ(messageOf({}, 70000, 70000), "") << "the default placement takes any picture";
    // The last column is 20 + 65517 - 1 = 65536, one past the limit; a width of 65516 would just
    // fit.
    EXPECT_EQ(messageOf({20, 20, 7, 1, 1}, 65517, 1),
              "A picture of 65517 x 1 pixels at the origin 20,20 reaches the tile 65536,20, past "
              "the largest x and y, 65535");
}

TEST(MapDocument, LayersShareOneOriginAndMapSize) {
    const mapgen::ColorItemTable table = testsupport::DefaultTable();
    const image::Bitmap picture(1, 1);
    MapPlacement other;
    other.mapWidth = 1;
    const auto layer = [&](const MapPlacement& placement) {
        return std::make_shared<const mapgen::TileSegment>(
            picture, table, mapgen::TransparentMode::Convert, placement);
    };
    // The layers differ only in map width, yet one document has a single map tag to state it.
    EXPECT_THROW(
        mapgen::CompletedMapDocument(
            std::vector<std::shared_ptr<const mapgen::TileSegment>>{layer({}), layer(other)}),
        std::invalid_argument);
    EXPECT_THROW(
        mapgen::CompletedMapDocument(std::vector<std::shared_ptr<const mapgen::TileSegment>>{}),
        std::invalid_argument);
}

} // namespace
