#include "mapgen/color_item_table.h"
#include "mapgen/map_document.h"
#include "mapgen/map_placement.h"
#include "mapgen/tile_scanner.h"
#include "mapgen/tile_segment.h"
#include "mapgen/variant_hash.h"
#include "tests/support/picture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using mapgen::ColorItemTable;
using mapgen::VariantSettings;

constexpr image::ColorValue Grass = 0x00FF00;
constexpr image::ColorValue Water = 0xFF0000;

// Grass (pair 0, item 100) has the variants 10*3 11 12*2; water (pair 1, item 200) has none.
ColorItemTable VariantTable() {
    ColorItemTable table;
    mapgen::BuildColorItemTable(table, {"100", "200"},
                                {std::to_string(Grass), std::to_string(Water)});
    mapgen::BuildTableVariants(table, {"10*3 11 12*2"}, "ListVariant.txt");
    return table;
}

// The placement of the default origin and map size on the settings' floor.
mapgen::MapPlacement OnFloor(VariantSettings settings) {
    mapgen::MapPlacement placement;
    placement.floor = settings.floor;
    return placement;
}

std::vector<std::string> TileLines(const image::Bitmap& picture, const ColorItemTable& table,
                                   VariantSettings settings = {}) {
    const mapgen::TileSegment tiles(picture, table, mapgen::TransparentMode::Convert,
                                    OnFloor(settings), settings.seed);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < tiles.lineCount(); ++i) {
        lines.emplace_back(tiles.line(i));
    }
    return lines;
}

std::string Written(const image::Bitmap& picture, const ColorItemTable& table,
                    VariantSettings settings = {}) {
    std::string text;
    mapgen::CompletedMapDocument(picture, table, mapgen::TransparentMode::Convert,
                                 OnFloor(settings), settings.seed)
        .write([&text](std::string_view piece) { text.append(piece); }, {});
    return text;
}

std::size_t Differences(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        count += a[i] != b[i] ? 1 : 0;
    }
    return count;
}

TEST(VariantHash, IsFixed) {
    // The first output of splitmix64 from state 0, as its authors publish it.
    EXPECT_EQ(mapgen::MixBits(0), 0xE220A8397B1DCDAFu);
    // Documents made today must come out the same tomorrow: these values never change.
    EXPECT_EQ(mapgen::VariantHash(0, 0, 7, 0), 11241344834629033336u);
    EXPECT_EQ(mapgen::VariantHash(20, 21, 7, 42), 3549311480722533035u);
}

TEST(VariantChoice, EachItemsShareFollowsItsWeight) {
    const image::Bitmap picture(512, 512, Grass);
    mapgen::TileScanner scanner(VariantTable(), mapgen::TransparentMode::Convert,
                                mapgen::TileScanner::DefaultPieceBytes, {}, 42);
    std::string text;
    scanner.scanRows(picture, 0, picture.height(), text);
    const std::map<std::int32_t, std::uint64_t> tiles = scanner.tilesPerItem();
    const double all = 512.0 * 512.0;
    // A fair pick strays by about 0.1 % here; 1 % is far outside chance.
    EXPECT_NEAR(static_cast<double>(tiles.at(10)) / all, 3.0 / 6.0, 0.01);
    EXPECT_NEAR(static_cast<double>(tiles.at(11)) / all, 1.0 / 6.0, 0.01);
    EXPECT_NEAR(static_cast<double>(tiles.at(12)) / all, 2.0 / 6.0, 0.01);
    EXPECT_EQ(tiles.count(100), 0u); // the pair's own item gives way to its variants
    EXPECT_EQ(tiles.at(10) + tiles.at(11) + tiles.at(12), scanner.tileCount());
}

TEST(VariantChoice, LargeWeightsKeepTheirShares) {
    // A total this large is searched rather than looked up in a table of rolls.
    ColorItemTable table = VariantTable();
    mapgen::BuildTableVariants(table, {"10*500000 11*100000"}, "ListVariant.txt");
    const image::Bitmap picture(512, 512, Grass);
    mapgen::TileScanner scanner(table);
    std::string text;
    scanner.scanRows(picture, 0, picture.height(), text);
    EXPECT_NEAR(static_cast<double>(scanner.tilesPerItem().at(10)) / (512.0 * 512.0), 5.0 / 6.0,
                0.01);
}

TEST(VariantChoice, NeighboursDoNotRepeatEachOther) {
    // A pick that followed its row or column would give long runs of one item.
    const image::Bitmap picture(256, 256, Grass);
    const std::vector<std::string> lines = TileLines(picture, VariantTable());
    std::size_t sameAsLeft = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto item = [](const std::string& line) { return line.substr(line.rfind('=')); };
        sameAsLeft += item(lines[i]) == item(lines[i - 1]) ? 1 : 0;
    }
    // By chance (1/2)^2 + (1/6)^2 + (1/3)^2 = 7/18 of neighbours agree.
    EXPECT_NEAR(static_cast<double>(sameAsLeft) / static_cast<double>(lines.size()), 7.0 / 18.0,
                0.02);
}

TEST(VariantChoice, TheSamePictureGivesTheSameDocumentByEveryPath) {
    image::Bitmap picture(300, 40, Grass);
    for (int x = 0; x < 300; x += 7) {
        picture.setPixel(x, x % 40, Water);
    }
    const ColorItemTable table = VariantTable();
    const std::string written = Written(picture, table, {.seed = 9});
    EXPECT_EQ(written, Written(picture, table, {.seed = 9}));
    // The lines asked for one at a time are the lines written in bands.
    std::string joined;
    for (const std::string& line : TileLines(picture, table, {.seed = 9})) {
        joined += line + "\r\n";
    }
    EXPECT_NE(written.find(joined), std::string::npos);
    const mapgen::TileSegment tiles(picture, table, mapgen::TransparentMode::Convert, {}, 9);
    EXPECT_EQ(tiles.lineStart(tiles.lineCount() - 1) + tiles.lineLength(tiles.lineCount() - 1) + 2,
              joined.size());
}

TEST(VariantChoice, AOnePixelEditChangesOnlyThatTile) {
    image::Bitmap picture(64, 64, Grass);
    const ColorItemTable table = VariantTable();
    const std::vector<std::string> before = TileLines(picture, table);
    picture.setPixel(30, 17, Water);
    const std::vector<std::string> after = TileLines(picture, table);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(Differences(before, after), 1u);
    EXPECT_EQ(after[17 * 64 + 30], "<tile x=\"50\" y=\"37\" z=\"7\" ground=\"200\"/>");
}

TEST(VariantChoice, SeedAndFloorEachGiveAnotherChoice) {
    const image::Bitmap picture(64, 64, Grass);
    const ColorItemTable table = VariantTable();
    const std::vector<std::string> plain = TileLines(picture, table);
    // Two independent picks differ for 1 - 7/18 of the tiles, about 2500 of 4096.
    EXPECT_GT(Differences(plain, TileLines(picture, table, {.seed = 1})), 2000u);
    EXPECT_GT(Differences(plain, TileLines(picture, table, {.floor = 8})), 2000u);
    EXPECT_EQ(Differences(plain, TileLines(picture, table, {.floor = 7, .seed = 0})), 0u);
}

TEST(VariantChoice, ThePairThatWinsTheColourGivesItsVariants) {
    ColorItemTable table;
    mapgen::BuildColorItemTable(
        table, {"1", "2", "3"},
        {std::to_string(Grass), std::to_string(Water), std::to_string(Grass)});
    mapgen::BuildTableVariants(table, {"50", "60"}, "ListVariant.txt");
    const image::Bitmap picture = testsupport::Picture(2, 1, {Grass, Water});
    // Pair 2 wins grass and has no variants; pair 0's variants are shadowed with its item.
    EXPECT_EQ(TileLines(picture, table),
              (std::vector<std::string>{"<tile x=\"20\" y=\"20\" z=\"7\" ground=\"3\"/>",
                                        "<tile x=\"21\" y=\"20\" z=\"7\" ground=\"60\"/>"}));
}

TEST(VariantChoice, ANearestMatchTakesItsPairsVariants) {
    ColorItemTable table = VariantTable();
    table.setNearest(2);
    const image::Bitmap exact(32, 32, Grass);
    const image::Bitmap near(32, 32, Grass + 1);
    EXPECT_EQ(TileLines(near, table), TileLines(exact, table));
    mapgen::TileScanner scanner(table);
    std::string text;
    scanner.scanRows(near, 0, near.height(), text);
    const mapgen::TileCounts counts = scanner.counts();
    EXPECT_EQ(counts.nearest, 32u * 32u);
    EXPECT_EQ(counts.tilesPerItem.count(100), 0u);
    EXPECT_EQ(counts.tilesPerItem.at(10) + counts.tilesPerItem.at(11) + counts.tilesPerItem.at(12),
              32u * 32u);
}

} // namespace
