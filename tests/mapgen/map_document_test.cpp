/*
 * Checks the generated map text: a header, one tile line for each pixel whose colour is in the
 * table, and a footer. MapDocument holds the ordinary text and a TileSegment, which works out tile
 * lines from the picture and the table when they are asked for. The tests therefore compare its
 * answers with a LineStore that holds the same text in full, filled with the help of TileLine and
 * ItemForColor. A segment can have its index built row by row in advance or on demand, and both
 * ways must give the same lines. The random runs are driven by seeds, so a failure can be
 * repeated.
 */
#include "mapgen/map_document.h"

#include "lists/default_pairs.h"
#include "tests/mapgen/scan_fixtures.h"
#include "tests/support/default_table.h"
#include "tests/support/document_text.h"
#include "tests/support/item_for_color.h"
#include "tests/support/picture.h"
#include "tests/support/temp_dir.h"
#include "util/line_store.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using mapgen::MapDocument;
using mapgentest::TileLine;
using testsupport::Declaration;
using testsupport::JoinCrLf;
using testsupport::MapTag;

TEST(MapTexts, AreExact) {
    // The header holds a bare line feed between its two parts; in a finished document CR LF stands
    // there, as the next test shows.
    EXPECT_EQ(mapgen::MapHeader, Declaration + "\n" + MapTag);
    EXPECT_EQ(mapgen::MapFooter, "</map>");
}

TEST(CompletedMapDocument, TwoByOneWithTheRightPixelUnmatchedByteForByte) {
    const mapgen::ColorItemTable table = testsupport::DefaultTable();
    image::Bitmap bitmap(2, 1);
    bitmap.setPixel(0, 0, 13369395);
    bitmap.setPixel(1, 0, 12345);
    // Pixel (0, 0) is written as x 20, y 20, so coordinates are shifted by 20. The unmatched pixel
    // (1, 0) leaves no line and no gap, and the footer has no line break after it.
    EXPECT_EQ(mapgen::CompletedMapDocument(bitmap, table).text(),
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
    // Expected tile lines only; the test adds the header and footer around them.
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
    // The header counts as two lines here, its declaration and the map tag.
    Lines lines{Declaration, MapTag};
    lines.insert(lines.end(), c.tiles.begin(), c.tiles.end());
    lines.emplace_back("</map>");
    EXPECT_EQ(mapgen::CompletedMapDocument(bitmap, table).text(), JoinCrLf(lines));
}

const Lines DefaultItems = lists::DefaultLines(lists::Column::Item);
const Lines DefaultColors = lists::DefaultLines(lists::Column::Color);

// RowsTopToBottomLeftToRight gives all four pixels different items, so a swap of rows and columns
// would show. NegativeItemAndLeadingZeros maps 0 to -5 and 255 to 42. In the last case 16777217
// has the low 24 bits of pixel colour 1, so a comparison cut to 24 bits would wrongly match it.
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
                         // 120 pixels in one row take x from 20 to 139, so the number grows from
                         // two digits to three within the row and the line length changes with it.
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

TEST(CompletedMapDocument, EmptyPictureGivesThreeLines) {
    mapgen::ColorItemTable table;
    // Black is in the table, so a reader that invented a pixel for the empty picture would add a
    // line.
    mapgen::BuildColorItemTable(table, {"1"}, {"0"});
    const MapDocument document = mapgen::CompletedMapDocument(image::Bitmap(), table);
    EXPECT_EQ(document.text(), JoinCrLf({Declaration, MapTag, "</map>"}));
    EXPECT_EQ(document.lineCount(), 3u);
}

// A run of the Start command on the document: "Wait...", the header as one line, the table build,
// the tiles after the header's text and a line break, then the footer. A failing build leaves the
// header alone.
void StartRun(MapDocument& document, const image::Bitmap& picture, mapgen::ColorItemTable& table,
              const Lines& items, const Lines& colors) {
    document.setText("Wait...");
    document.setText("");
    // Appended as one line although it contains a line feed. If the build below throws, the
    // document stays in just this state.
    document.appendLine(mapgen::MapHeader);
    // May throw, and must stand before the tiles are made, since they are built from this run's
    // table.
    mapgen::BuildColorItemTable(table, items, colors);
    auto tiles = std::make_shared<mapgen::TileSegment>(picture, table);
    // One call for each picture row, which completes the index before the document takes the
    // segment over.
    for (int row = 0; row < picture.height(); ++row) {
        tiles->indexNextRow();
    }
    // The added CR LF lets the tiles start on a line of their own, which setTextWithTiles insists
    // on.
    document.setTextWithTiles(document.text() + "\r\n", std::move(tiles));
    document.appendLine(mapgen::MapFooter);
}

// The same run on a plain store of the whole text, as a text editor holds it.
void ReferenceRun(util::LineStore& store, const image::Bitmap& picture,
                  mapgen::ColorItemTable& table, const Lines& items, const Lines& colors) {
    // Takes the same steps in the same order as StartRun, so that both end in the same state also
    // when the build throws.
    store.setText("Wait...");
    store.setText("");
    store.appendLine(mapgen::MapHeader);
    mapgen::BuildColorItemTable(table, items, colors);
    std::string tiles;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Tests whether there is an item, not its value, so a pixel matched to item 0 or to a
            // negative item still gets its line.
            if (const auto item = testsupport::ItemForColor(table, picture.pixel(x, y))) {
                tiles += TileLine(x, y, *item) + "\r\n";
            }
        }
    }
    // The full new text is put together before setText replaces the old one it is copied from.
    store.setText(std::string(store.joined()) + "\r\n" + tiles);
    store.appendLine(mapgen::MapFooter);
}

// List lines as users leave them: numbers, blanks, hexadecimal, now and then one that is no number
// or an item list longer than the colour list, so that some builds fail.
void RandomLists(std::mt19937& random, Lines& items, Lines& colors) {
    // About one list in six has up to 299 lines, the others at most 15, so the usual run stays
    // quick.
    const std::size_t count = random() % 6 == 0 ? random() % 300 : random() % 16;
    for (std::size_t i = 0; i < count; ++i) {
        // The item value lies between -1000 and 18999, so negative items occur as well.
        items.push_back(
            mapgentest::RandomLine(random, static_cast<std::int32_t>(random() % 20000) - 1000));
        colors.push_back(mapgentest::RandomLine(random, mapgentest::RandomColorValue(random)));
    }
    if (random() % 10 == 0 && !items.empty()) {
        items[random() % items.size()] = "abc";
    }
    // Dropping one colour leaves the item list longer, and the build then fails at the last item.
    if (random() % 10 == 0 && !colors.empty()) {
        colors.pop_back();
    }
}

// The line may be one past the last, and the column up to 59 may lie beyond the end of its line,
// so positions outside the text are tried too.
util::LinePosition RandomPosition(std::mt19937& random, const util::LineSource& lines) {
    const std::size_t line = random() % (lines.lineCount() + 1);
    return {line, random() % 60};
}

class Property : public ::testing::TestWithParam<std::uint32_t> {};

// Every answer of the document equals that of the whole text held in a plain store.
TEST_P(Property, DocumentEqualsTheMaterializedText) {
    std::mt19937 random(GetParam());
    mapgen::ColorItemTable table = mapgentest::RandomTable(random);
    // Each side builds into its own copy. Builds keep older slots, so the copies must start equal
    // and see the same lists, or the texts would drift apart.
    mapgen::ColorItemTable referenceTable = table;
    MapDocument document;
    util::LineStore reference;
    // Two runs on one document: the second replaces the first.
    for (int run = 0; run < 2; ++run) {
        Lines items;
        Lines colors;
        RandomLists(random, items, colors);
        // Width or height can be 0, which gives a picture without pixels.
        const int width = static_cast<int>(random() % 130);
        const int height = static_cast<int>(random() % 40);
        const image::Bitmap picture = mapgentest::RandomPicture(random, table, width, height);
        bool failed = false;
        try {
            StartRun(document, picture, table, items, colors);
        } catch (const std::exception&) {
            failed = true;
        }
        try {
            ReferenceRun(reference, picture, referenceTable, items, colors);
            // Reached only when the reference run succeeded, so the document's run must have
            // succeeded too; the handler below demands the opposite. Either both runs fail or
            // neither does.
            EXPECT_FALSE(failed);
        } catch (const std::exception&) {
            EXPECT_TRUE(failed);
        }
    }

    // The whole text and the line count are compared first, with ASSERT, because the loops below
    // take their ranges from the reference.
    ASSERT_EQ(document.text(), reference.joined());
    ASSERT_EQ(document.lineCount(), reference.lineCount());
    ASSERT_EQ(document.textSize(), reference.joined().size());
    // The document may report more than the true longest line, but never less.
    EXPECT_GE(document.longestLine(), reference.longestLine());
    for (std::size_t i = 0; i < reference.lineCount(); ++i) {
        ASSERT_EQ(document.line(i), reference.line(i)) << "line " << i;
        ASSERT_EQ(document.lineLength(i), reference.line(i).size()) << "line " << i;
        ASSERT_EQ(document.lineStart(i), reference.lineStart(i)) << "line " << i;
    }
    // Goes two offsets past the end of the text, so the answers there must agree as well.
    for (std::uint64_t offset = 0; offset <= reference.joined().size() + 2; ++offset) {
        ASSERT_EQ(document.lineAt(offset), reference.lineAt(offset)) << "offset " << offset;
    }
    for (int i = 0; i < 200; ++i) {
        const util::LinePosition from = RandomPosition(random, reference);
        const util::LinePosition to = RandomPosition(random, reference);
        ASSERT_EQ(document.textBetween(from, to), reference.textBetween(from, to));
        // The two offsets come in no fixed order and can lie up to two past the end, so reversed
        // and overlong ranges are covered.
        const std::uint64_t a = random() % (reference.joined().size() + 3);
        const std::uint64_t b = random() % (reference.joined().size() + 3);
        ASSERT_EQ(document.textBetween(a, b), reference.textBetween(a, b));
    }

    testsupport::TempDir dir;
    // The saved file must hold the same bytes as the text in memory.
    util::SaveLines(document, dir.file("map.xml"));
    EXPECT_EQ(testsupport::ReadAll(dir.file("map.xml")), reference.joined());
}

// The upper end is not included, so the seeds run from 1 to 120.
INSTANTIATE_TEST_SUITE_P(RandomRuns, Property, ::testing::Range(1u, 121u));

TEST(MapDocument, FailedBuildLeavesTheHeaderAloneAsOneLine) {
    MapDocument document;
    mapgen::ColorItemTable table;
    // Pair 0 is built, then "x" is no number and throws, so the run never reaches the tiles.
    EXPECT_THROW(StartRun(document, image::Bitmap(2, 2), table, {"1", "x"}, {"0", "0"}),
                 std::runtime_error);
    ASSERT_EQ(document.lineCount(), 1u);
    EXPECT_EQ(document.line(0), mapgen::MapHeader);
    EXPECT_EQ(document.text(), Declaration + "\n" + MapTag);
}

TEST(MapDocument, TilesMustStartALineOfTheirOwn) {
    MapDocument document;
    document.setText("kept");
    // No row is indexed beforehand, so the segment builds its index when the text is asked for.
    const auto tiles =
        std::make_shared<mapgen::TileSegment>(image::Bitmap(1, 1), testsupport::DefaultTable());
    // The refusal must come before the document changes, as the unchanged text shows.
    EXPECT_THROW(document.setTextWithTiles("no break", tiles), std::invalid_argument);
    EXPECT_EQ(document.text(), "kept");
    // Empty text in front is allowed, because the tiles then start at the very beginning. The last
    // tile line has no line break after it.
    document.setTextWithTiles("", tiles);
    EXPECT_EQ(document.text(), TileLine(0, 0, 101)) << "black is item 101 in the built-in table";
}

TEST(MapDocument, TellsItsListenerWhetherLinesWereReplacedOrAdded) {
    MapDocument document;
    std::vector<bool> heard;
    // The flag is true when the text was replaced and false when lines were added at the end. Each
    // change is reported exactly once, so four changes give four entries.
    document.setChangeListener([&heard](bool replaced) { heard.push_back(replaced); });
    document.setText("a\r\nb");
    document.appendLine("c");
    document.setTextWithTiles(
        "d\n", std::make_shared<mapgen::TileSegment>(image::Bitmap(), testsupport::DefaultTable()));
    document.clear();
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, true}));
}

TEST(TileSegment, IndexBuiltRowByRowEqualsOneBuiltOnDemand) {
    std::mt19937 random(7);
    const mapgen::ColorItemTable table = testsupport::DefaultTable();
    const image::Bitmap picture = mapgentest::RandomPicture(random, table, 1234, 9);
    mapgen::TileSegment scanned(picture, table);
    for (int row = 0; row < picture.height(); ++row) {
        scanned.indexNextRow();
    }
    // Never told to index a row; it is const and has to build its index from inside the reading
    // calls.
    const mapgen::TileSegment lazy(picture, table);
    ASSERT_EQ(scanned.lineCount(), lazy.lineCount());
    // Reads a sample of the lines, 97 apart, which touches all parts of the picture without
    // comparing thousands of lines.
    for (std::size_t i = 0; i < lazy.lineCount(); i += 97) {
        EXPECT_EQ(scanned.line(i), lazy.line(i));
        EXPECT_EQ(scanned.lineStart(i), lazy.lineStart(i));
    }
}

// A row wider than the tiles held decoded at once is read a run at a time: lines, their starts
// and the lines at offsets agree with the whole text across the runs and rows, read out of order.
TEST(TileSegment, AWideRowIsDecodedARunAtATime) {
    const mapgen::ColorItemTable table = testsupport::DefaultTable();
    // Two and a half times the tiles held at once. With one pixel in seven unmatched, about 2.14
    // times as many tiles remain in a row, so a row spans three runs.
    const int width = static_cast<int>(mapgen::TileSegment::DecodedTiles) * 5 / 2;
    image::Bitmap picture(width, 2);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            // Colour 1 is not in the default table. The gap moves one column to the left in the
            // second row, so the two rows do not hold the same columns.
            picture.setPixel(x, y, (x + y) % 7 == 0 ? 1 : 13369395);
        }
    }
    util::LineStore reference;
    std::string text;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            if ((x + y) % 7 != 0) {
                text += TileLine(x, y, 4608) + "\r\n";
            }
        }
    }
    // Removes the last CR LF, since the segment's last line has no break after it and an extra
    // empty line would spoil the line count.
    text.resize(text.size() - 2);
    reference.setText(text);
    const mapgen::TileSegment tiles(picture, table);
    ASSERT_EQ(tiles.lineCount(), reference.lineCount());
    ASSERT_GT(tiles.lineCount(), 4 * mapgen::TileSegment::DecodedTiles);

    std::vector<std::size_t> lines;
    // Row 0 has as many gaps as row 1 or one more, so half the lines, rounded down, is exactly the
    // number of tiles in row 0 and thus the first line of row 1.
    const std::size_t perRow = tiles.lineCount() / 2;
    // Picks the lines just before, at and just after the start of each run in both rows, where an
    // error of one would show.
    for (const std::size_t run : {std::size_t{0}, mapgen::TileSegment::DecodedTiles,
                                  2 * mapgen::TileSegment::DecodedTiles}) {
        for (const std::size_t rowStart : {std::size_t{0}, perRow}) {
            for (const std::size_t around : {run, run + 1}) {
                if (rowStart + around >= 1) {
                    lines.push_back(rowStart + around - 1);
                }
                lines.push_back(rowStart + around);
            }
        }
    }
    lines.push_back(tiles.lineCount() - 1);
    std::mt19937 random(3);
    // Random jumps make the segment drop one decoded run and take up another in no set order.
    for (int i = 0; i < 200; ++i) {
        lines.push_back(random() % tiles.lineCount());
    }
    for (const std::size_t i : lines) {
        ASSERT_EQ(tiles.line(i), reference.line(i)) << "line " << i;
        ASSERT_EQ(tiles.lineStart(i), reference.lineStart(i)) << "line " << i;
        const std::uint64_t start = reference.lineStart(i);
        // The first byte of the line, one inside it, and the LF of its line break, which still
        // belongs to the line. For the last line the third offset lies past the end of the text.
        for (const std::uint64_t offset :
             {start, start + 5, start + reference.line(i).size() + 1}) {
            ASSERT_EQ(tiles.lineAt(offset), reference.lineAt(offset)) << "offset " << offset;
        }
    }
}

TEST(TileSegment, WritesTheLinesAndCountsWhatItMet) {
    const mapgen::ColorItemTable table = testsupport::DefaultTable();
    // Colours 1 and 5 have no pair in the default table. That leaves columns 0 and 2 in the first
    // row and 1 and 2 in the second.
    const image::Bitmap picture = testsupport::Picture(3, 2, {13369395, 1, 0, 5, 13369395, 0});
    const mapgen::TileSegment tiles(picture, table);
    std::string written;
    std::vector<int> progress;
    const mapgen::TileCounts counts =
        tiles.write([&written](std::string_view piece) { written += piece; },
                    [&progress](int rows) { progress.push_back(rows); });
    // The lines are joined by CR LF with none after the last one.
    EXPECT_EQ(written, JoinCrLf({TileLine(0, 0, 4608), TileLine(2, 0, 101), TileLine(1, 1, 4608),
                                 TileLine(2, 1, 101)}));
    // Both rows of this small picture are reported together, in one call with the number of rows
    // done.
    EXPECT_EQ(progress, std::vector<int>{2});
    // Pixels counts the whole picture, 3 by 2, while tiles counts only the four pixels that
    // matched, two for each item.
    EXPECT_EQ(counts.pixels, 6u);
    EXPECT_EQ(counts.tiles, 4u);
    EXPECT_EQ(counts.tilesPerItem.at(4608), 2u);
    EXPECT_EQ(counts.tilesPerItem.at(101), 2u);
}

} // namespace
