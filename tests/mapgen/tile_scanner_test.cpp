/*
 * Checks the scanner that turns pixels into tile lines, by comparing its text and counts with
 * values got another way. Most tests build a colour table and a picture, hand row ranges to
 * scanRows and look at what reached a string or a callback. A scanner's counts run on from one
 * call to the next, so a picture scanned in bands must end with the totals of the whole.
 * Parameterised suites vary the band height, the piece size and the row range, while the single
 * tests pin the text or counts for chosen pixels.
 */
#include "mapgen/tile_scanner.h"

#include "lists/default_pairs.h"
#include "mapgen/map_document.h"
#include "tests/mapgen/scan_fixtures.h"
#include "tests/support/default_table.h"
#include "tests/support/picture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using mapgen::ColorItemTable;
using mapgen::TileScanner;
using testsupport::DefaultTable;

// Every pixel one of the default colours, so the tiles fill several of the scanner's buffers.
image::Bitmap AllMatchedPicture(int width, int height, std::uint32_t seed) {
    // The standard fixes the output of mt19937 for a given seed, so a failing picture comes out
    // the same on every run and platform.
    std::mt19937 random(seed);
    image::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.setPixel(x, y, lists::DefaultPairs[random() % lists::DefaultPairs.size()].color);
        }
    }
    return bitmap;
}

struct BandCase {
    const char* name;
    // Must be above 0: the test's loop steps y0 by it and would not end otherwise.
    int rowsPerBand;
};

// gtest finds this by argument-dependent lookup and prints the name in failure messages; otherwise
// it would show the struct's raw bytes.
void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.name;
}

class BandByBand : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandByBand, EqualsTheWholeDocument) {
    const ColorItemTable table = DefaultTable();
    const image::Bitmap bitmap = AllMatchedPicture(257, 60, 7);
    TileScanner scanner(table);
    // scanRows writes tile lines only, so the opening lines go in here and the footer after the
    // loop.
    std::string streamed(testsupport::JoinCrLf({testsupport::Declaration, testsupport::MapTag}) +
                         "\r\n");
    std::string band;
    for (int y0 = 0; y0 < bitmap.height(); y0 += GetParam().rowsPerBand) {
        // The minimum cuts the last band: with 7 rows a band, the ninth starts at 56 and must end
        // at 60, since 63 would be refused as out of range.
        scanner.scanRows(bitmap, y0, std::min(bitmap.height(), y0 + GetParam().rowsPerBand), band);
        streamed += band;
        // scanRows appends, so without this the next round would add the same band again.
        band.clear();
    }
    streamed += mapgen::MapFooter;
    EXPECT_EQ(streamed, mapgen::CompletedMapDocument(bitmap, table).text());
    EXPECT_EQ(streamed, mapgentest::ReferenceDocument(bitmap, table));
    // The counts add up over the calls: 257 * 60 = 15420 tiles, whatever the band height.
    EXPECT_EQ(scanner.tileCount(), 257u * 60u);
    EXPECT_EQ(scanner.unmatchedCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Bands, BandByBand,
                         ::testing::Values(BandCase{"OneRow", 1}, BandCase{"SevenRows", 7},
                                           BandCase{"WholePicture", 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sink gets the text in pieces of whole lines, none longer than the scanner's piece size, also
// when the size asked for is less than one line.
class PieceByPiece : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PieceByPiece, HandsOutWholeLinesWithinThePieceSize) {
    const ColorItemTable table = DefaultTable();
    const image::Bitmap bitmap = AllMatchedPicture(257, 60, 11);
    std::string whole;
    TileScanner(table).scanRows(bitmap, 0, bitmap.height(), whole);
    TileScanner scanner(table, mapgen::TransparentMode::Convert, GetParam());
    // No line fits in 1 byte, so the scanner may settle on more than was asked for; the limit on
    // each piece is therefore checked against pieceBytes(), not the parameter.
    EXPECT_GE(scanner.pieceBytes(), GetParam());
    std::string joined;
    scanner.scanRows(bitmap, 0, bitmap.height(), [&](std::string_view piece) {
        EXPECT_FALSE(piece.empty());
        EXPECT_LE(piece.size(), scanner.pieceBytes());
        EXPECT_EQ(piece.substr(piece.size() - 2), "\r\n");
        joined.append(piece);
    });
    EXPECT_EQ(joined, whole);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PieceByPiece, ::testing::Values(1, 100, 4096, 1 << 20),
                         [](const auto& info) { return std::to_string(info.param) + "Bytes"; });

TEST(TileScanner, CountsTilesPerItemAndUnmatchedPixels) {
    ColorItemTable table;
    // Item 5 comes from two colours; item 8 is shadowed by the later pair of colour 1.
    mapgen::BuildColorItemTable(table, {"8", "5", "5", "6", "9"}, {"1", "2", "3", "1", "4"});
    // The rows are 1 2 3 3 and 0 1 2 7. Colours 2 and 3 give item 5 four times, colour 1 gives
    // item 6 twice, and 0 and 7 have no pair, hence 6 tiles and 2 unmatched pixels.
    const image::Bitmap bitmap = testsupport::Picture(4, 2, {1, 2, 3, 3, 0, 1, 2, 7});
    TileScanner scanner(table);
    std::string out;
    scanner.scanRows(bitmap, 0, 1, out);
    scanner.scanRows(bitmap, 1, 2, out);
    EXPECT_EQ(scanner.pixelCount(), 8u);
    EXPECT_EQ(scanner.tileCount(), 6u);
    EXPECT_EQ(scanner.unmatchedCount(), 2u);
    // Item 9 is listed with 0 because its pair holds a colour the picture lacks; item 8 is missing
    // altogether because its pair lost colour 1.
    const std::map<std::int32_t, std::uint64_t> expected{{5, 4}, {6, 2}, {9, 0}};
    EXPECT_EQ(scanner.tilesPerItem(), expected);
}

TEST(TileScanner, AppendsToWhatTheTextHolds) {
    const ColorItemTable table = DefaultTable();
    image::Bitmap bitmap(1, 2);
    // Colour 1 has no pair, so the first scan must add nothing, not even a line break.
    bitmap.setPixel(0, 0, 1);
    bitmap.setPixel(0, 1, 13369395);
    TileScanner scanner(table);
    std::string out = "kept";
    scanner.scanRows(bitmap, 0, 1, out);
    EXPECT_EQ(out, "kept");
    scanner.scanRows(bitmap, 1, 2, out);
    EXPECT_EQ(out, "kept" + mapgentest::TileLine(0, 1, 4608) + "\r\n");
}

TEST(TileScanner, TableChangesAfterConstructionDoNotReachIt) {
    ColorItemTable table;
    mapgen::BuildColorItemTable(table, {"1"}, {"0"});
    TileScanner scanner(table);
    // Colour 0 now gives item 2. A scanner that only referred to the table would write 2 below
    // instead of 1.
    mapgen::BuildColorItemTable(table, {"2"}, {"0"});
    std::string out;
    scanner.scanRows(image::Bitmap(1, 1), 0, 1, out);
    EXPECT_EQ(out, mapgentest::TileLine(0, 0, 1) + "\r\n");
}

// A half-open range: firstRow is scanned, endRow is not.
struct RangeCase {
    const char* name;
    int firstRow;
    int endRow;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class RowsOutsideThePicture : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RowsOutsideThePicture, AreRefused) {
    TileScanner scanner(DefaultTable());
    std::string out;
    EXPECT_THROW(scanner.scanRows(image::Bitmap(2, 3), GetParam().firstRow, GetParam().endRow, out),
                 std::out_of_range);
    // A refused range leaves no trace: for rows 0 to 4 of a picture 3 high, even the three rows
    // that exist are not scanned.
    EXPECT_EQ(out, "");
    EXPECT_EQ(scanner.pixelCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RowsOutsideThePicture,
                         ::testing::Values(RangeCase{"NegativeFirst", -1, 1},
                                           RangeCase{"EndBeyondHeight", 0, 4},
                                           RangeCase{"EndBeforeFirst", 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TileScanner, EmptyRangeScansNothing) {
    TileScanner scanner(DefaultTable());
    std::string out;
    // A first row equal to the height is accepted here because the range holds no row.
    scanner.scanRows(image::Bitmap(2, 3), 3, 3, out);
    scanner.scanRows(image::Bitmap(), 0, 0, out);
    EXPECT_EQ(out, "");
    EXPECT_EQ(scanner.pixelCount(), 0u);
}

} // namespace

// Column parts are made once for a picture's width while each fits a fixed size; a column of more
// digits, and another picture's width in the same scanner, still give every line as TileLine
// writes it.
TEST(TileScanner, ColumnsOfEveryNumberOfDigitsAcrossPicturesOfTwoWidths) {
    const ColorItemTable table = DefaultTable();
    const mapgen::TileLine line;
    TileScanner scanner(table);
    std::string out;
    std::string expected;
    for (const int width : {1000000, 12}) {
        image::Bitmap picture(width, 1);
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, 0, 1); // no pair's colour
        }
        // Map columns lie 20 to the right of picture columns by default, so these are the edges
        // where a digit is added: 79 and 80 become 99 and 100, and in the wide picture 999979 and
        // 999980 become 999999 and 1000000.
        for (const int x : {0, 9, 79, 80, width - 21, width - 20, width - 1}) {
            // For width 12 only 0, 9 and 11 remain. The kept columns rise for both widths, so the
            // expected lines are in scan order.
            if (x >= 0 && x < width) {
                picture.setPixel(x, 0, 13369395);
                expected += line.text(static_cast<std::uint32_t>(x), 0, 4608) + "\r\n";
            }
        }
        scanner.scanRows(picture, 0, 1, out);
    }
    EXPECT_EQ(out, expected);
}
