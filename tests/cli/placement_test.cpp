/*
 * Runs `convert` on two tiny pictures and compares what comes out with what a table row expects.
 * Rows of PlacedCase must give a document byte for byte as Document assembles it; rows of
 * RefusedCase must give an error and leave an older output file as it was. Both suites take the
 * same path: write the pictures, expand the "$/" in the row's arguments, run, compare. The batch
 * test at the end shows that one refused picture does not hold back the output of another.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace clitest {
namespace {

using ::testing::HasSubstr;

// The two pictures every case may name as $/a.bmp and $/b.bmp: 2 x 1 (a tile and an unmatched
// pixel) and 1 x 2.
class PlacementRunner : public CliRunner {
protected:
    // Call this before run(), because the rows name both files. Red gives no tile, so a.bmp yields
    // one tile although it is two pixels wide; its second pixel still counts when the picture's
    // reach is checked.
    void writePictures() const {
        writePicture("a.bmp", Picture(2, 1, {Item4608, Red}));
        writePicture("b.bmp", Picture(1, 2, {Item2767, Item724}));
    }
    // Takes the arguments by value and expands them in place, so the row held by the test
    // parameter keeps its "$/" text.
    std::vector<std::string> expandAll(std::vector<std::string> args) const {
        for (std::string& arg : args) {
            arg = expand(arg);
        }
        return args;
    }
};

// Builds the expected bytes without going through the converter. The two spaces before templex and
// the CR LF joins belong to the compared text. Width and height are strings, so "0" and "65535"
// appear just as the row spells them.
std::string Document(const std::string& width, const std::string& height,
                     const std::vector<std::string>& tiles) {
    std::vector<std::string> lines{testsupport::Declaration,
                                   "<map width=\"" + width + "\" height=\"" + height +
                                       "\"  templex=\"0\" templey=\"0\" templez=\"0\">"};
    lines.insert(lines.end(), tiles.begin(), tiles.end());
    lines.push_back("</map>");
    return testsupport::JoinCrLf(lines);
}

struct PlacedCase {
    const char* name;
    std::vector<std::string> args;
    std::string document;
};

// GoogleTest finds PrintTo by the argument's type and prints the name in its messages; without it
// a row would show as raw bytes.
void PrintTo(const PlacedCase& c, std::ostream* os) {
    *os << c.name;
}

class PlacedDocument : public testing::TestWithParam<PlacedCase>, public PlacementRunner {};

// The row's arguments go after the command word. EXPECT rather than ASSERT lets a failing row
// report its status, its messages and its document together.
TEST_P(PlacedDocument, IsWrittenByteForByte) {
    writePictures();
    std::vector<std::string> args{"convert"};
    const std::vector<std::string> more = expandAll(GetParam().args);
    args.insert(args.end(), more.begin(), more.end());

    const RunResult result = run(args);

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, GetParam().document);
}

// OriginAtTheEdges is the furthest x that fits: a picture one pixel wide at 65535 ends at 65535 +
// 1 - 1 = 65535. Rows without --origin, --floor or --map-size pin the defaults 20,20, floor 7 and
// 9000 x 9000. In the layer rows, tiles follow the order of the options, so floor 12 comes before
// floor 3, and naming one floor twice writes its tiles twice.
INSTANTIATE_TEST_SUITE_P(
    Convert, PlacedDocument,
    testing::Values(
        PlacedCase{"DefaultsAreTodaysDocument",
                   {"$/a.bmp", "--origin", "20,20", "--floor", "7", "--map-size", "9000,9000"},
                   Document("9000", "9000", {R"(<tile x="20" y="20" z="7" ground="4608"/>)"})},
        PlacedCase{"OriginAtTheEdges",
                   {"$/b.bmp", "--origin", "65535,0"},
                   Document("9000", "9000",
                            {R"(<tile x="65535" y="0" z="7" ground="2767"/>)",
                             R"(<tile x="65535" y="1" z="7" ground="724"/>)"})},
        PlacedCase{"FloorAndMapSizeAtTheirLimits",
                   {"$/a.bmp", "--floor", "15", "--map-size", "0,65535"},
                   Document("0", "65535", {R"(<tile x="20" y="20" z="15" ground="4608"/>)"})},
        PlacedCase{"FloorZero",
                   {"$/a.bmp", "--floor=0"},
                   Document("9000", "9000", {R"(<tile x="20" y="20" z="0" ground="4608"/>)"})},
        PlacedCase{"LayersPictureByPictureInTheOrderGiven",
                   {"--layer", "12=$/b.bmp", "--layer", "3=$/a.bmp", "--origin", "5,6",
                    "--map-size", "100,200"},
                   Document("100", "200",
                            {R"(<tile x="5" y="6" z="12" ground="2767"/>)",
                             R"(<tile x="5" y="7" z="12" ground="724"/>)",
                             R"(<tile x="5" y="6" z="3" ground="4608"/>)"})},
        PlacedCase{"LayersOfOneFloorAndDefaults",
                   {"--layer", "7=$/a.bmp", "--layer=7=$/a.bmp"},
                   Document("9000", "9000",
                            {R"(<tile x="20" y="20" z="7" ground="4608"/>)",
                             R"(<tile x="20" y="20" z="7" ground="4608"/>)"})}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    // These follow "convert -o map.xml", so a row holds just the picture and the options under
    // test.
    std::vector<std::string> args;
    // A part of the error text, not the whole of it. It may hold "$/", which the test expands
    // before looking for it.
    std::string message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedPlacement : public testing::TestWithParam<RefusedCase>, public PlacementRunner {};

TEST_P(RefusedPlacement, SaysWhyAndLeavesTheOutputAlone) {
    writePictures();
    // With an older document in place, a command that opened or truncated its output before
    // checking the arguments would be noticed below.
    writeFile("map.xml", "an older document");
    std::vector<std::string> args{"convert", "-o", path("map.xml")};
    const std::vector<std::string> more = expandAll(GetParam().args);
    args.insert(args.end(), more.begin(), more.end());

    const RunResult result = run(args);

    EXPECT_NE(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, HasSubstr(expand(GetParam().message)));
    EXPECT_EQ(testsupport::ReadAll(path("map.xml")), "an older document");
    // The comparison is of the whole list in this order, so a leftover file of whatever name fails
    // it. The entry "app" is there without being written here.
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.bmp", "app", "b.bmp", "map.xml"}))
        << "no temporary file is left";
}

// Some rows break the range of an option, others only the sum of origin and size. In
// PictureReachingPastTheLargestX the origin is valid, but the last x is 65535 + 2 - 1 = 65536. In
// LaterLayerReachingPast the first layer, one pixel high, still fits at y 65535; the second, two
// high, does not, so the message has to name b.bmp.
INSTANTIATE_TEST_SUITE_P(
    Convert, RefusedPlacement,
    testing::Values(
        RefusedCase{"OriginPastTheLargestX",
                    {"$/a.bmp", "--origin", "65536,0"},
                    "--origin: Value 65536 not in range 0 to 65535"},
        RefusedCase{"OriginOfOneNumber", {"$/a.bmp", "--origin", "4"}, "--origin"},
        RefusedCase{"FloorPastTheHighest", {"$/a.bmp", "--floor", "16"}, "--floor"},
        RefusedCase{"NegativeFloor", {"$/a.bmp", "--floor", "-1"}, "--floor"},
        RefusedCase{"MapSizePastTheLargest",
                    {"$/a.bmp", "--map-size", "1,65536"},
                    "--map-size: Value 65536 not in range 0 to 65535"},
        RefusedCase{"PictureReachingPastTheLargestX",
                    {"$/a.bmp", "--origin", "65535,0"},
                    "$/a.bmp: A picture of 2 x 1 pixels at the origin 65535,0 reaches the tile "
                    "65536,0, past the largest x and y, 65535."},
        RefusedCase{"PictureReachingPastTheLargestY",
                    {"$/b.bmp", "--origin", "0,65535"},
                    "at the origin 0,65535 reaches the tile 0,65536"},
        RefusedCase{"LaterLayerReachingPast",
                    {"--layer", "1=$/a.bmp", "--layer", "2=$/b.bmp", "--origin", "0,65535"},
                    "$/b.bmp: A picture of 1 x 2 pixels at the origin 0,65535"},
        RefusedCase{"LayerFloorPastTheHighest",
                    {"--layer", "16=$/a.bmp"},
                    "\"16=$/a.bmp\" is not Z=PICTURE with a floor Z from 0 to 15"},
        RefusedCase{"LayerWithoutFloor", {"--layer", "=$/a.bmp"}, "is not Z=PICTURE"},
        RefusedCase{"LayerWithoutPicture", {"--layer", "3="}, "\"3=\" is not Z=PICTURE"},
        RefusedCase{"LayerOfAPathOnly", {"--layer", "$/a.bmp"}, "is not Z=PICTURE"},
        RefusedCase{"LayerBesideAPicture",
                    {"--layer", "3=$/a.bmp", "$/b.bmp"},
                    "--layer takes the place of the picture argument"},
        RefusedCase{"LayerWithAFloor",
                    {"--layer", "3=$/a.bmp", "--floor", "2"},
                    "--floor excludes --layer"},
        RefusedCase{"LayerWithAMask",
                    {"--layer", "3=$/a.bmp", "--unmatched", "$/m.png"},
                    "excludes --layer"},
        RefusedCase{"MissingLayerPicture", {"--layer", "3=$/none.bmp"}, "$/none.bmp"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlacementBatch, EveryPictureIsPlacedAndOneThatReachesPastIsReported) {
    PlacementRunner runner;
    // At origin 65534 this one ends at x 65534 + 2 - 1 = 65535 and fits, while tall.bmp ends at y
    // 65534 + 3 - 1 = 65536 and does not.
    runner.writePicture("wide.bmp", Picture(2, 1, {Item4608, Item101}));
    runner.writePicture("tall.bmp", Picture(1, 3, {Item2767, Item724, Item724}));
    std::filesystem::create_directory(runner.path("out"));

    const RunResult result =
        runner.run({"convert", runner.path("wide.bmp"), runner.path("tall.bmp"), "--output-dir",
                    runner.path("out"), "--origin", "65534,65534", "--floor", "0", "--map-size",
                    "65535,65535"});

    EXPECT_EQ(result.status, 1);
    // Comparing the whole error text also shows that nothing is said about wide.bmp.
    EXPECT_EQ(result.err, "tilvrane-cli: " + runner.path("tall.bmp") +
                              ": A picture of 1 x 3 pixels at the origin 65534,65534 reaches the "
                              "tile 65534,65536, past the largest x and y, 65535.\n");
    // The good picture's document must be complete even though the command as a whole ends with
    // status 1.
    EXPECT_EQ(testsupport::ReadAll(runner.path("out/wide.xml")),
              Document("65535", "65535",
                       {R"(<tile x="65534" y="65534" z="0" ground="4608"/>)",
                        R"(<tile x="65535" y="65534" z="0" ground="101"/>)"}));
    EXPECT_FALSE(std::filesystem::exists(runner.path("out/tall.xml")));
}

} // namespace
} // namespace clitest
