/*
 * Draws small tile maps held in memory and checks the picture pixel by pixel, along with the
 * counts of what could not be drawn. Document turns tiles into map text, Stream presents that text
 * as bytes, and Table gives the pairs that turn a tile's item back into a colour. Most tests share
 * the constant Map, whose seven tiles cover the outcomes: drawn, unknown item, other floor and
 * outside the view.
 */
#include "mapgen/map_picture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using image::MakeColorValue;

// Red sits in the lowest byte of a colour value, as the #RRGGBB texts expected below show: the
// value 1 is #010000.
constexpr image::ColorValue Red = MakeColorValue(255, 0, 0);
constexpr image::ColorValue Blue = MakeColorValue(0, 0, 255);
constexpr image::ColorValue Green = MakeColorValue(0, 255, 0);
constexpr image::ColorValue Black = 0;
constexpr image::ColorValue Magenta = MakeColorValue(255, 0, 255);

struct Tile {
    unsigned x, y, z;
    int item;
};

std::string Document(const std::vector<Tile>& tiles) {
    std::string text = "<map>\n";
    for (const Tile& tile : tiles) {
        text += "<tile x=\"" + std::to_string(tile.x) + "\" y=\"" + std::to_string(tile.y) +
                "\" z=\"" + std::to_string(tile.z) + "\" ground=\"" + std::to_string(tile.item) +
                "\"/>\n";
    }
    return text + "</map>\n";
}

image::MemoryByteStream Stream(const std::string& text) {
    // The stream is given a pointer and a length into the text, so callers pass a named string
    // that stays alive while they read.
    return image::MemoryByteStream(
        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Pairs (colour, item): Red 1, Blue 2, Green 1 again, Black 3, Magenta 4.
mapgen::ColorItemTable Table() {
    mapgen::ColorItemTable table;
    const std::vector<std::pair<image::ColorValue, int>> pairs = {
        {Red, 1}, {Blue, 2}, {Green, 1}, {Black, 3}, {Magenta, 4}};
    table.setPairCount(static_cast<int>(pairs.size()));
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        table.setColor(static_cast<int>(i), pairs[i].first);
        table.setItem(static_cast<int>(i), pairs[i].second);
    }
    return table;
}

// Tiles of floor 7 from the origin 20,20, one of an item no pair has, and tiles that no picture
// of that view shows: another floor, left of the origin, far away.
const std::string Map = Document({{20, 20, 7, 1},
                                  {21, 20, 7, 2},
                                  {20, 21, 7, 9},
                                  {21, 21, 7, 3},
                                  {22, 22, 6, 1},
                                  {19, 20, 7, 1},
                                  {24, 21, 7, 4}});

TEST(MapPictureTest, TheExtentReachesTheFarthestTileOfTheFloor) {
    auto stream = Stream(Map);
    // The size is counted from the origin to the farthest tile: 24 - 20 + 1 = 5 columns and 21 -
    // 20 + 1 = 2 rows. The tile at x 19 lies left of the origin and adds nothing.
    const mapgen::MapExtent extent = mapgen::FindMapExtent(stream, {});
    EXPECT_EQ(extent.width, 5u);
    EXPECT_EQ(extent.height, 2u);

    auto shifted = Stream(Map);
    // On floor 6 only the tile 22,22 counts; with originX 22 it gives one column, while the y
    // origin stays 20 and gives 22 - 20 + 1 = 3 rows.
    const mapgen::MapExtent other = mapgen::FindMapExtent(shifted, {.floor = 6, .originX = 22});
    EXPECT_EQ(other.width, 1u);
    EXPECT_EQ(other.height, 3u);
}

TEST(MapPictureTest, DrawsEachTileInItsFirstPairsColourAndTheRestInColoursNoPairUses) {
    auto stream = Stream(Map);

    // Three columns by two rows cover x 20 to 22 and y 20 to 21, so the tile at 24,21 would fall
    // in column 4. Item 1 belongs to both Red and Green and takes Red, the earlier pair.
    const mapgen::MapPicture drawn = mapgen::DrawMap(stream, Table(), {}, 3, 2);

    // Black and magenta belong to pairs, so places without a tile and unknown items are drawn
    // in the next colours.
    EXPECT_EQ(drawn.emptyColor, 1);
    EXPECT_EQ(drawn.unknownColor, Magenta - 1);
    const std::vector<image::ColorValue> expected = {Red,
                                                     Blue,
                                                     drawn.emptyColor, //
                                                     drawn.unknownColor,
                                                     Black,
                                                     drawn.emptyColor};
    std::vector<image::ColorValue> pixels;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            pixels.push_back(drawn.picture.pixel(x, y));
        }
    }
    EXPECT_EQ(pixels, expected);
    EXPECT_EQ(drawn.emptyPlaces, 2u);
    EXPECT_EQ(drawn.unknownItems, (std::map<std::int32_t, std::uint64_t>{{9, 1}}));
    EXPECT_EQ(drawn.tilesOutside, 2u); // left of the origin, and past the width of 3
    EXPECT_EQ(drawn.tilesOnOtherFloors, 1u);
}

TEST(MapPictureTest, TellsWhatThePictureCouldNotShowALineEach) {
    auto stream = Stream(Map);
    const mapgen::MapPicture drawn = mapgen::DrawMap(stream, Table(), {}, 3, 2);

    // Magenta - 1 is 0xFF00FE, which reads #FE00FF with red as the lowest byte. The word tile is
    // singular for a count of one.
    EXPECT_EQ(mapgen::UndrawnLines(drawn),
              (std::vector<std::string>{
                  "2 places without a tile, drawn #010000",
                  "1 tile of items that no pair has, drawn #FE00FF: 9 (1 tile)",
                  "2 tiles outside the picture, not drawn", "1 tile on other floors, not drawn"}));

    // Two tiles fill the 2 x 1 picture, and lines for zero counts are left out, so the list is
    // empty.
    const std::string full = Document({{20, 20, 7, 1}, {21, 20, 7, 2}});
    auto whole = Stream(full);
    EXPECT_EQ(mapgen::UndrawnLines(mapgen::DrawMap(whole, Table(), {}, 2, 1)),
              std::vector<std::string>{});
}

TEST(MapPictureTest, AVariantItemTakesTheColourOfTheFirstPairThatGivesIt) {
    mapgen::ColorItemTable table = Table();
    // Blue's pair gives 5 and 1; item 1 stays Red's, whose pair comes first.
    std::vector<mapgen::ItemVariants> variants(2);
    // Index 1 is Blue's pair. Item 5 is known only through these variants, so it is drawn Blue and
    // not counted as unknown.
    variants[1] = {{5, 2}, {1, 1}};
    table.setVariants(variants);
    const std::string map = Document({{20, 20, 7, 5}, {21, 20, 7, 1}});
    auto stream = Stream(map);

    const mapgen::MapPicture drawn = mapgen::DrawMap(stream, table, {}, 2, 1);

    EXPECT_EQ(drawn.picture.pixel(0, 0), Blue);
    EXPECT_EQ(drawn.picture.pixel(1, 0), Red);
    EXPECT_TRUE(drawn.unknownItems.empty());
}

TEST(MapPictureTest, RefusesAnEmptyPictureAndOnePastTheMemoryLimit) {
    auto stream = Stream(Map);
    EXPECT_THROW(mapgen::DrawMap(stream, Table(), {.floor = 3}, 0, 0), std::runtime_error);
    // 65536 x 65536 is 2^32 pixels, one more than an unsigned 32-bit count can hold.
    EXPECT_THROW(mapgen::DrawMap(stream, Table(), {}, 65536, 65536), std::runtime_error);
}

} // namespace
