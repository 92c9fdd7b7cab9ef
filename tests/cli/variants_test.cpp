/*
 * Checks how a third list file, ListVariant.txt, changes what convert, check and colors print. The
 * fixture writes two colour pairs and a 3 by 2 picture, and each test supplies the text of the
 * variant file, whose line n belongs to pair n. The expected picks are fixed items, since the
 * choice repeats for the same seed, place and floor. Tests that name the variant file in a message
 * call lists() first, because variantFile() builds the path and writes nothing.
 */
#include "cli_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace clitest {
namespace {

using ::testing::HasSubstr;

// Red sits in the low byte, so this value is the 255 of the colour list and prints as #FF0000;
// green is 65280.
constexpr image::ColorValue Red = 0x0000FF;
constexpr image::ColorValue Green = 0x00FF00;

// Red (pair 1, item 1) has the variants 10*3 11 12*2; green (pair 2, item 2) has none.
class VariantsTest : public testing::Test, public CliRunner {
protected:
    std::string lists(const std::string& variantBytes) const {
        const std::string dir = writeLists("lists", {"1", "2"}, {"255", "65280"});
        writeFile("lists/ListVariant.txt", variantBytes);
        return dir;
    }
    std::string picture() const {
        return writePicture("p.bmp", Picture(3, 2, {Red, Red, Green, Red, Red, Green}));
    }
    std::string variantFile() const { return path("lists") + Separator + "ListVariant.txt"; }
};

// Builds the whole document that convert should print, for a comparison byte by byte. Lines end in
// CR LF, but nothing follows the closing tag, and the two spaces after the height are part of the
// format.
std::string Document(const std::vector<std::string>& tiles) {
    std::string text = "<?xml version=\"1.0\"?>\r\n<map width=\"9000\" height=\"9000\"  "
                       "templex=\"0\" templey=\"0\" templez=\"0\">\r\n";
    for (const std::string& tile : tiles) {
        text += tile + "\r\n";
    }
    return text + "</map>";
}

// The floor is fixed at 7, the one convert uses when no option names another; OnFloor8 rewrites it
// where a test needs floor 8.
std::string Tile(int x, int y, int item) {
    return "<tile x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" z=\"7\" ground=\"" + std::to_string(item) + "\"/>";
}

struct ConvertCase {
    const char* name;
    const char* variants;
    std::vector<std::string> seed; // the option and its value, or none
    std::vector<int> redItems;     // of the four red pixels, in scan order
};

void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << c.name;
}

// VariantsTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class ConvertWithVariants : public VariantsTest, public testing::WithParamInterface<ConvertCase> {};

TEST_P(ConvertWithVariants, WritesThePickedItems) {
    const ConvertCase& c = GetParam();
    std::vector<std::string> args{"convert", picture(), "--lists", lists(c.variants), "-o", "-"};
    args.insert(args.end(), c.seed.begin(), c.seed.end());

    const RunResult result = run(args);

    ASSERT_EQ(result.status, 0) << result.err;
    // The test reads indexes 0 to 3, so every row needs four items, even when they are all the
    // same.
    const std::vector<int>& red = c.redItems;
    // Pixel (0, 0) lands on tile (20, 20). Each row of the picture is red, red, green, so the red
    // items fill x 20 and 21 on both rows, while green stays item 2 at x 22.
    EXPECT_EQ(result.out, Document({Tile(20, 20, red[0]), Tile(21, 20, red[1]), Tile(22, 20, 2),
                                    Tile(20, 21, red[2]), Tile(21, 21, red[3]), Tile(22, 21, 2)}));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ConvertWithVariants,
    ::testing::Values(
        ConvertCase{"EmptyFileKeepsThePairsItems", "", {}, {1, 1, 1, 1}},
        ConvertCase{"BlankLineKeepsThePairsItem", " \t\r\n", {}, {1, 1, 1, 1}},
        ConvertCase{"OneVariantReplacesTheItem", "7\r\n", {}, {7, 7, 7, 7}},
        ConvertCase{"WeightedVariants", "10*3 11 12*2\r\n", {}, {11, 10, 12, 10}},
        ConvertCase{"AnotherSeed", "10*3 11 12*2\r\n", {"--seed", "3"}, {11, 10, 10, 10}},
        ConvertCase{"LinesPastThePairsAreNotRead", "\r\n\r\nbad\r\n", {}, {1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The document's text with every z="7" made z="8".
std::string OnFloor8(std::string text) {
    for (std::size_t at = text.find("z=\"7\""); at != std::string::npos;
         at = text.find("z=\"7\"", at)) {
        // The digit is the fourth character of the match, hence the offset 3. Once it is 8 the
        // text at this position no longer matches, so searching again from the same place moves on
        // and the loop ends.
        text[at + 3] = '8';
    }
    return text;
}

TEST_F(VariantsTest, EachLayerPicksOnTheFloorItsTilesLieOn) {
    const std::string dir = lists("10*3 11 12*2\r\n");
    // With 256 tiles and three items to choose from, two floors cannot plausibly agree by chance,
    // as they could with a few tiles.
    const std::string red = writePicture("red.bmp", image::Bitmap(16, 16, Red));

    const RunResult floor7 = run({"convert", red, "--lists", dir, "-o", "-"});
    const RunResult floor8 = run({"convert", red, "--lists", dir, "-o", "-", "--floor", "8"});
    const RunResult layer8 = run({"convert", "--layer", "8=" + red, "--lists", dir, "-o", "-"});

    ASSERT_EQ(floor8.status, 0) << floor8.err;
    ASSERT_EQ(layer8.status, 0) << layer8.err;
    EXPECT_EQ(layer8.out, floor8.out);
    // Another floor is another choice, not the same items one floor up.
    EXPECT_NE(OnFloor8(floor7.out), floor8.out);
}

TEST_F(VariantsTest, ANearestMatchPicksItsPairsVariants) {
    const std::string dir = lists("10*3 11 12*2\r\n");
    const std::string exact = writePicture("exact.bmp", Picture(2, 1, {Red, Red}));
    // Red - 1 is 254, which is in no pair. It lies at distance 1 from red, just within --nearest
    // 1, and so takes pair 1 and its variants. The picks 11 and 10 are the first two of the
    // WeightedVariants row, as the tiles are the same.
    const std::string near = writePicture("near.bmp", Picture(2, 1, {Red - 1, Red - 1}));

    const RunResult fromExact = run({"convert", exact, "--lists", dir, "-o", "-"});
    const RunResult fromNear = run({"convert", near, "--lists", dir, "-o", "-", "--nearest", "1"});

    ASSERT_EQ(fromNear.status, 0) << fromNear.err;
    EXPECT_EQ(fromNear.out, fromExact.out);
    EXPECT_EQ(fromNear.out, Document({Tile(20, 20, 11), Tile(21, 20, 10)}));
}

TEST_F(VariantsTest, TheSeedIsAnUnsignedNumber) {
    const RunResult result =
        run({"convert", picture(), "--lists", lists(""), "-o", "-", "--seed", "-1"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
}

TEST_F(VariantsTest, ABadLineFailsTheRunBeforeAnythingIsWritten) {
    const std::string out = writeFile("map.xml", "old");

    const RunResult result =
        run({"convert", picture(), "--lists", lists("\r\n5 6*0\r\n"), "-o", out});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tilvrane-cli: " + variantFile() + ":2: '6*0' has weight 0.\n");
    EXPECT_EQ(testsupport::ReadAll(out), "old");
}

TEST_F(VariantsTest, TheDocumentNeverReplacesTheVariantList) {
    const std::string dir = lists("7\r\n");

    // The output path is the variant file itself, so a run that wrote its document would destroy
    // its own input. The content is compared afterwards to show that the refusal came first.
    const RunResult result = run({"convert", picture(), "--lists", dir, "-o", variantFile()});

    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("is the variant list"));
    EXPECT_EQ(testsupport::ReadAll(variantFile()), "7\r\n");
}

TEST_F(VariantsTest, StatsCountTheVariantsAndNotThePairsItem) {
    const RunResult result = run({"convert", picture(), "--lists", lists("10*3 11 12*2\r\n"), "-o",
                                  path("map.xml"), "--stats", "--quiet"});

    EXPECT_EQ(result.status, 0);
    // These are the picks 11, 10, 12, 10 of the WeightedVariants row plus two green tiles. Item 2
    // follows the heading directly, so the replaced item 1 has no line. The table appears in spite
    // of --quiet.
    EXPECT_THAT(result.err, HasSubstr("Tiles per item:\n  2: 2\n  10: 2\n  11: 1\n  12: 1\n"));
}

TEST_F(VariantsTest, CheckReportsBadLinesAndLinesPastThePairs) {
    const std::string dir = lists("x\r\n4*y 5\r\n*2\r\n9*0\r\n");

    const RunResult result = run({"check", "--lists", dir});

    EXPECT_EQ(result.status, 1);
    const std::string file = variantFile();
    EXPECT_THAT(result.out, HasSubstr("Variants: " + file + " (4 lines)\n"));
    EXPECT_THAT(result.out,
                HasSubstr(file + ":1: 'x' is not an item: a run fails\n" + file +
                          ":2: '4*y' has no valid weight: a run fails\n" + file +
                          ":3: '*2' is not an item\n" + file + ":4: '9*0' has weight 0\n" + file +
                          ": 4 lines for the 2 lines of " + dir + Separator +
                          "listId.txt: the lines after line 2 give no pair variants\n" +
                          "5 problems found.\n"));
}

TEST_F(VariantsTest, CheckJsonCarriesTheVariantProblems) {
    const RunResult result = run({"check", "--lists", lists("5*0\r\n"), "--json"});

    EXPECT_EQ(result.status, 1);
    // Parsed, since JSON escapes the separators of a Windows path.
    const nlohmann::json expected = {
        {{"file", variantFile()}, {"line", 1}, {"text", "'5*0' has weight 0: a run fails"}}};
    // The outer braces form an array with one object, and the whole array is compared, so a second
    // problem would fail the test too.
    EXPECT_EQ(nlohmann::json::parse(result.out)["problems"], expected);
}

TEST_F(VariantsTest, GoodVariantsAreNoProblem) {
    // The blank second line leaves green without variants, and two lines for two pairs leave no
    // surplus to report.
    const RunResult result = run({"check", "--lists", lists("10*3 11\r\n\r\n")});
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out, HasSubstr("No problems found.\n"));
}

struct ColorsCase {
    const char* name;
    std::vector<std::string> form;
    std::string expected;
};

void PrintTo(const ColorsCase& c, std::ostream* os) {
    *os << c.name;
}

class ColorsWithVariants : public VariantsTest, public testing::WithParamInterface<ColorsCase> {};

TEST_P(ColorsWithVariants, ShowTheVariantsOfMatchedColours) {
    std::vector<std::string> args{"colors", picture(), "--lists", lists("10*3 11 12*2\r\n")};
    args.insert(args.end(), GetParam().form.begin(), GetParam().form.end());

    const RunResult result = run(args);

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, GetParam().expected);
}

// Positions count from 1: the first green pixel, at column 2 of row 0, is shown as 3, 1. Both
// colours match exactly, so the four CSV fields about the nearest colour are empty, and the
// variants follow in a last column. Green has none, which is an empty field in CSV and null in
// JSON, where the keys stand in alphabetical order.
INSTANTIATE_TEST_SUITE_P(
    Forms, ColorsWithVariants,
    ::testing::Values(
        ColorsCase{"Table",
                   {},
                   "Color  RGB      Pixels  First x, y  Item\n"
                   "  255  #FF0000       4  1, 1        1 (variants 10*3 11 12*2)\n"
                   "65280  #00FF00       2  3, 1        2\n"},
        ColorsCase{"Csv",
                   {"--csv"},
                   "color,rgb,pixels,x,y,item,nearest_color,nearest_rgb,nearest_item,distance,"
                   "variants\n255,#FF0000,4,1,1,1,,,,,10*3 11 12*2\n65280,#00FF00,2,3,1,2,,,,,\n"},
        ColorsCase{"Json",
                   {"--json"},
                   "[\n  {\n    \"color\": 255,\n    \"item\": 1,\n    \"nearest\": null,\n"
                   "    \"pixels\": 4,\n    \"rgb\": \"#FF0000\",\n    \"variants\": \"10*3 11 "
                   "12*2\",\n    \"x\": 1,\n    \"y\": 1\n  },\n  {\n    \"color\": 65280,\n"
                   "    \"item\": 2,\n    \"nearest\": null,\n    \"pixels\": 2,\n    \"rgb\": "
                   "\"#00FF00\",\n    \"variants\": null,\n    \"x\": 3,\n    \"y\": 1\n  }\n]\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VariantsTest, ColorsWithoutVariantsAreAsBefore) {
    // The variant file exists but gives no pair a variant, and that is enough to drop the variants
    // column: each row now ends in four commas before its line break, not five.
    const std::string dir = lists("\r\n");
    const RunResult with = run({"colors", picture(), "--lists", dir, "--csv"});
    EXPECT_EQ(with.out, "color,rgb,pixels,x,y,item,nearest_color,nearest_rgb,nearest_item,"
                        "distance\n255,#FF0000,4,1,1,1,,,,\n65280,#00FF00,2,3,1,2,,,,\n");
}

} // namespace
} // namespace clitest
