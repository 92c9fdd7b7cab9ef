/*
 * Tests --nearest, which lets a colour missing from the table take the item of the closest table
 * colour within a given distance. One row of six pixels, at distances worked out beforehand from a
 * table of two colours, serves nearly all the tests. Converting is checked through tiles and
 * statistics, colors through its three output formats, and snap through the pixels of the picture
 * it writes. All of them are expected to agree on the same two rules: the distance itself still
 * counts as near, and a tie goes to the first pair.
 */
#include "cli_runner.h"

#include "image/color_value.h"
#include "image/picture_file.h"
#include "tests/support/document_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace clitest {
namespace {

// Two table colours 10 apart in red, and pixels at chosen distances from them.
constexpr image::ColorValue Gray = image::MakeColorValue(100, 100, 100);    // item 10
// Red is the lowest byte, so this is 110 + 100 * 256 + 100 * 65536 = 6579310, the number that the
// expected tables below show.
constexpr image::ColorValue Reddish = image::MakeColorValue(110, 100, 100); // item 20
// The differences from Gray are 3 in red and 4 in green: the root of 9 + 16 is 5. From Reddish
// they are 7 and 4, about 8.06, so there is no tie.
constexpr image::ColorValue AtFive = image::MakeColorValue(103, 104, 100);  // 5 from Gray
// The only pixel whose item depends on the order of the pairs.
constexpr image::ColorValue Between = image::MakeColorValue(105, 100, 100); // 5 from both
constexpr image::ColorValue AtSix = image::MakeColorValue(100, 100, 106);   // 6 from Gray
// The root of 3 * 100 * 100. Reddish is further away, at about 179.2, so Gray is the nearest in
// either order.
constexpr image::ColorValue Black = image::MakeColorValue(0, 0, 0);         // 173.2 from Gray

// Gray, AtFive, Between, AtSix, Black, Reddish in one row.
std::vector<image::ColorValue> RowPixels() {
    // The position in this row is the x used in Tile, and one less than the x that colors prints.
    return {Gray, AtFive, Between, AtSix, Black, Reddish};
}

// Takes the pixel's column from 0; the map starts at 20, so Tile(5, 20) stands at x 25.
std::string Tile(int x, int item) {
    return "<tile x=\"" + std::to_string(20 + x) + "\" y=\"20\" z=\"7\" ground=\"" +
           std::to_string(item) + "\"/>";
}

// Takes the tiles by value because it puts the declaration and the map tag in front of them and
// the closing tag behind.
std::string Document(std::vector<std::string> tiles) {
    tiles.insert(tiles.begin(), {testsupport::Declaration, testsupport::MapTag});
    tiles.push_back("</map>");
    return testsupport::JoinCrLf(tiles);
}

struct ConvertCase {
    std::string name;
    // Either two arguments, as in "--nearest" "5", or one, as in "--nearest=6"; both forms have to
    // work.
    std::vector<std::string> nearest; // the option and its value, or nothing
    bool reddishFirst = false;        // the pairs in the other order
    std::vector<std::string> tiles;
    // Empty when the statistics must not have the line at all, which differs from a line that
    // counts 0.
    std::string nearestTiles; // the --stats line, when there is one
};

void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << c.name;
}

class NearestConvertTest : public testing::TestWithParam<ConvertCase>, public CliRunner {
protected:
    std::string lists(bool reddishFirst) const {
        const std::string gray = std::to_string(Gray);
        const std::string reddish = std::to_string(Reddish);
        // Both lists are turned round together, so each colour keeps its item and only the order
        // of the pairs changes.
        return reddishFirst ? writeLists("lists", {"20", "10"}, {reddish, gray})
                            : writeLists("lists", {"10", "20"}, {gray, reddish});
    }
};

TEST_P(NearestConvertTest, ConvertsColoursWithinTheDistance) {
    const ConvertCase& c = GetParam();
    std::vector<std::string> args{"convert", writePicture("p.bmp", Picture(6, 1, RowPixels())),
                                  "--lists", lists(c.reddishFirst)};
    args.insert(args.end(), c.nearest.begin(), c.nearest.end());

    const RunResult plain = run(args);
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, Document(c.tiles));

    // The same run again with statistics, which go to standard error and so leave the document on
    // standard output alone.
    args.push_back("--stats");
    const RunResult stats = run(args);
    const std::string tiles = "Tiles: " + std::to_string(c.tiles.size()) + "\n";
    const std::string unmatched = "Unmatched pixels: " + std::to_string(6 - c.tiles.size()) + "\n";
    // The lines are joined before the search, so they must follow each other directly. At distance
    // 5 they give 4 tiles, 2 of them by nearest colour, and 2 unmatched pixels. With an empty
    // nearestTiles, a line between the other two would fail the test.
    EXPECT_NE(stats.err.find(tiles + c.nearestTiles + unmatched), std::string::npos) << stats.err;
}

// Each wider distance adds pixels: 4.99 adds none, 5 adds AtFive and Between, 6 adds AtSix and 442
// adds Black. No two colours are further apart than the root of 3 * 255 * 255, about 441.7, so 442
// takes in every colour.
INSTANTIATE_TEST_SUITE_P(
    Distances, NearestConvertTest,
    testing::Values(
        ConvertCase{"WithoutTheOptionOnlyExactColours", {}, false, {Tile(0, 10), Tile(5, 20)}, ""},
        // And its statistics are as they were.
        ConvertCase{
            "ZeroIsExactMatching", {"--nearest", "0"}, false, {Tile(0, 10), Tile(5, 20)}, ""},
        ConvertCase{"JustShortOfTheDistance",
                    {"--nearest", "4.99"},
                    false,
                    {Tile(0, 10), Tile(5, 20)},
                    "Tiles by nearest colour: 0\n"},
        // Of two equally near table colours the first pair's wins, as colors reports.
        ConvertCase{"ExactlyAtTheDistanceAndATieGoesToTheFirstPair",
                    {"--nearest", "5"},
                    false,
                    {Tile(0, 10), Tile(1, 10), Tile(2, 10), Tile(5, 20)},
                    "Tiles by nearest colour: 2\n"},
        ConvertCase{"ATieGoesToTheFirstPairInEitherOrder",
                    {"--nearest", "5"},
                    true,
                    {Tile(0, 10), Tile(1, 10), Tile(2, 20), Tile(5, 20)},
                    "Tiles by nearest colour: 2\n"},
        ConvertCase{"AWiderDistance",
                    {"--nearest=6"},
                    false,
                    {Tile(0, 10), Tile(1, 10), Tile(2, 10), Tile(3, 10), Tile(5, 20)},
                    "Tiles by nearest colour: 3\n"},
        ConvertCase{"TheWidestReachesEveryColour",
                    {"--nearest", "442"},
                    false,
                    {Tile(0, 10), Tile(1, 10), Tile(2, 10), Tile(3, 10), Tile(4, 10), Tile(5, 20)},
                    "Tiles by nearest colour: 4\n"}),
    [](const testing::TestParamInfo<ConvertCase>& info) { return info.param.name; });

class NearestTest : public testing::Test, public CliRunner {
protected:
    std::string lists() const {
        return writeLists("lists", {"10", "20"}, {std::to_string(Gray), std::to_string(Reddish)});
    }
    // Writes the file anew at each call and returns its path.
    std::string picture() const { return writePicture("p.bmp", Picture(6, 1, RowPixels())); }
};

TEST_F(NearestTest, AWrongDistanceIsAWrongUsage) {
    // 443 lies just past the widest distance that is accepted. "nan" can be read as a number, yet
    // every ordered comparison with it is false, so a test for too small or too large alone would
    // let it through.
    for (const std::string value : {"-1", "443", "x", "nan"}) {
        const RunResult result = run({"convert", picture(), "--nearest", value});
        EXPECT_EQ(result.status, 2) << value;
        EXPECT_EQ(result.out, "") << value;
    }
}

TEST_F(NearestTest, ColorsSaysWhichColoursAreMatchedByNearness) {
    const std::vector<std::string> args{"colors", picture(), "--lists", lists(), "--nearest", "5"};

    // All colours have one pixel, so the rows come in order of colour value, not of position.
    // AtSix at 6.00 and Black stay unmatched but still name their nearest colour, while the two at
    // exactly 5.00 get its item.
    EXPECT_EQ(run(args).out,
              "  Color  RGB      Pixels  First x, y  Item\n"
              "      0  #000000       1  5, 1        unmatched, nearest 6579300 #646464 (item 10) "
              "at 173.21\n"
              "6579300  #646464       1  1, 1        10\n"
              "6579305  #696464       1  3, 1        10 by nearest 6579300 #646464 at 5.00\n"
              "6579310  #6E6464       1  6, 1        20\n"
              "6580327  #676864       1  2, 1        10 by nearest 6579300 #646464 at 5.00\n"
              "6972516  #64646A       1  4, 1        unmatched, nearest 6579300 #646464 (item 10) "
              "at 6.00\n");
}

TEST_F(NearestTest, ColorsCsvAndJsonSayHowEachColourIsMatched) {
    // More pixels of Between, so that it comes first.
    const std::string file = writePicture("q.bmp", Picture(4, 1, {Between, Between, Black, Gray}));
    const std::vector<std::string> args{"colors", file, "--lists", lists(), "--nearest", "5"};
    std::vector<std::string> csv = args;
    csv.push_back("--csv");
    // Between has two pixels and leads; Black and Gray have one each and follow by value. An exact
    // match leaves the four nearest and distance fields empty, and the distance is rounded to two
    // decimals.
    EXPECT_EQ(run(csv).out,
              "color,rgb,pixels,x,y,item,nearest_color,nearest_rgb,nearest_item,distance,match\n"
              "6579305,#696464,2,1,1,10,6579300,#646464,10,5.00,nearest\n"
              "0,#000000,1,3,1,unmatched,6579300,#646464,10,173.21,none\n"
              "6579300,#646464,1,4,1,10,,,,,exact\n");

    std::vector<std::string> json = args;
    // The limit cuts off Gray, the third colour. The JSON keeps the full distance,
    // 173.20508075688772, where the CSV has 173.21.
    json.insert(json.end(), {"--json", "--limit", "2"});
    EXPECT_EQ(run(json).out, "[\n"
                             "  {\n"
                             "    \"color\": 6579305,\n"
                             "    \"item\": 10,\n"
                             "    \"match\": \"nearest\",\n"
                             "    \"nearest\": {\n"
                             "      \"color\": 6579300,\n"
                             "      \"distance\": 5.0,\n"
                             "      \"item\": 10,\n"
                             "      \"rgb\": \"#646464\"\n"
                             "    },\n"
                             "    \"pixels\": 2,\n"
                             "    \"rgb\": \"#696464\",\n"
                             "    \"x\": 1,\n"
                             "    \"y\": 1\n"
                             "  },\n"
                             "  {\n"
                             "    \"color\": 0,\n"
                             "    \"item\": null,\n"
                             "    \"match\": \"none\",\n"
                             "    \"nearest\": {\n"
                             "      \"color\": 6579300,\n"
                             "      \"distance\": 173.20508075688772,\n"
                             "      \"item\": 10,\n"
                             "      \"rgb\": \"#646464\"\n"
                             "    },\n"
                             "    \"pixels\": 1,\n"
                             "    \"rgb\": \"#000000\",\n"
                             "    \"x\": 3,\n"
                             "    \"y\": 1\n"
                             "  }\n"
                             "]\n");
}

TEST_F(NearestTest, SnapRepaintsOnlyTheColoursMatchedByNearness) {
    // The ending of the output name chooses the format, so both are written and read back.
    for (const std::string name : {"snapped.png", "snapped.bmp"}) {
        const RunResult result =
            run({"snap", picture(), "--lists", lists(), "--nearest", "5", "-o", path(name)});

        EXPECT_EQ(result.status, 0) << result.err;
        // AtFive and Between are the two. Gray and Reddish match exactly, and AtSix and Black are
        // too far away, so these four keep their colours.
        EXPECT_EQ(result.err, "Repainted pixels: 2\n");
        const image::Bitmap snapped = image::LoadPictureFile(path(name));
        // ASSERT, so that the loop does not read pixels outside a picture that came out too
        // narrow.
        ASSERT_EQ(snapped.width(), 6) << name;
        const std::vector<image::ColorValue> expected{Gray, Gray, Gray, AtSix, Black, Reddish};
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(snapped.pixel(x, 0), expected[static_cast<std::size_t>(x)])
                << name << " x " << x;
        }
    }
}

TEST_F(NearestTest, SnapNeedsTheDistanceAndAPictureName) {
    // Leaving out the distance is wrong usage, status 2. A name with an unsupported ending is a
    // failure of the run, status 1, and must not leave a file behind.
    EXPECT_EQ(run({"snap", picture(), "-o", path("s.png")}).status, 2);
    const RunResult wrongName = run({"snap", picture(), "--nearest", "5", "-o", path("s.gif")});
    EXPECT_EQ(wrongName.status, 1);
    EXPECT_NE(wrongName.err.find("must end in .png or .bmp"), std::string::npos) << wrongName.err;
    EXPECT_FALSE(std::filesystem::exists(path("s.gif")));
}

} // namespace
} // namespace clitest
