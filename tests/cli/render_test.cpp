/*
 * Checks `render`, which draws a map document as a picture, mostly by going full circle: a picture
 * is converted to a map, the map is rendered, and the pixels must equal the first ones. Both
 * commands must use the same pair lists, which RenderTest writes into the temporary folder.
 * Hand-written maps then cover what such a circle cannot produce: gaps, unknown items, other
 * floors, variant items and tiles outside the chosen area. The refusal table checks that errors
 * leave no new file behind.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include "image/picture_file.h"

#include <gtest/gtest.h>
#include <random>

namespace clitest {
namespace {

class RenderTest : public testing::Test, public CliRunner {
protected:
    // Four pairs, each colour once: Item4608 and Item2767 to their items, Red to 7, Blue to 8.
    std::string lists() const {
        // Item and colour are paired by position, and colours are written as decimal numbers.
        // Full-circle tests rely on no item and no colour appearing twice: with two colours for
        // one item, the map could not tell which one to draw.
        return writeLists("lists", {"4608", "2767", "7", "8"},
                          {std::to_string(Item4608), std::to_string(Item2767), std::to_string(Red),
                           std::to_string(Blue)});
    }
};

TEST_F(RenderTest, ConvertingAndRenderingGivesBackThePixels) {
    const image::Bitmap picture = Picture(3, 2, {Item4608, Red, Blue, Blue, Item2767, Item4608});
    const std::string folder = lists();
    // ASSERT, because without a map the renders below would fail for a reason of no interest.
    ASSERT_EQ(
        run({"convert", writePicture("p.bmp", picture), "--lists", folder, "-o", path("map.xml")})
            .status,
        0);

    // The ending of the output name chooses the format. Pixels are compared after loading, not
    // file bytes, so the encoding is free to differ.
    for (const std::string name : {"back.png", "back.bmp"}) {
        const RunResult result =
            run({"render", path("map.xml"), "--lists", folder, "-o", path(name)});

        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "") << "every pixel had a tile of a known item";
        EXPECT_EQ(image::LoadPictureFile(path(name)), picture) << name;
    }
}

// Pictures of random sizes and pixels, each pixel one of the four pairs' colours.
TEST_F(RenderTest, RandomPicturesComeBackPixelForPixel) {
    const std::string folder = lists();
    const std::vector<image::ColorValue> colors = {Item4608, Item2767, Red, Blue};
    // A fixed seed gives the same pictures on each run. The numbers of std::mt19937 are set by the
    // C++ standard, and taking remainders avoids the distribution classes, whose results may
    // differ between libraries.
    std::mt19937 random(2027);
    for (int round = 0; round < 8; ++round) {
        // Adding 1 to the remainder gives widths from 1 to 70 and, below, heights from 1 to 40, so
        // no picture is empty.
        const int width = 1 + static_cast<int>(random() % 70);
        const int height = 1 + static_cast<int>(random() % 40);
        std::vector<image::ColorValue> pixels;
        for (int i = 0; i < width * height; ++i) {
            pixels.push_back(colors[random() % colors.size()]);
        }
        const image::Bitmap picture = Picture(width, height, pixels);
        // Each round writes over the same files. ASSERT ends the test at a failed conversion, so a
        // map left by an earlier round is not rendered in its place.
        ASSERT_EQ(run({"convert", writePicture("p.bmp", picture), "--lists", folder, "-o",
                       path("map.xml")})
                      .status,
                  0);

        const RunResult result =
            run({"render", path("map.xml"), "--lists", folder, "-o", path("back.png")});

        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(image::LoadPictureFile(path("back.png")), picture) << width << " x " << height;
    }
}

TEST_F(RenderTest, ReportsWhatNoPairsColourShows) {
    // On floor 7 the tiles lie at x 20 and 22, so the picture spans three pixels and x 21 is the
    // gap. Item 99 is in no pair, and the third tile is on floor 8.
    const std::string map = writeFile("map.xml", "<map>\n"
                                                 "<tile x='20' y='20' z='7' ground='7'/>\n"
                                                 "<tile x='22' y='20' z='7' ground='99'/>\n"
                                                 "<tile x='20' y='20' z='8' ground='7'/>\n"
                                                 "</map>\n");

    const RunResult result = run({"render", map, "--lists", lists(), "-o", path("p.png")});

    // These are notices, not failures, so the status stays 0.
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string start = "tilvrane-cli: " + map + ": ";
    EXPECT_EQ(result.err, start + "1 place without a tile, drawn #000000\n" + start +
                              "1 tile of items that no pair has, drawn #FF00FF: 99 (1 tile)\n" +
                              start + "1 tile on other floors, not drawn\n");
    // Left to right: item 7 in Red, the gap in black, the unknown item in the stand-out colour
    // that the notice names.
    EXPECT_EQ(image::LoadPictureFile(path("p.png")), Picture(3, 1, {Red, 0, 0xFF00FF}));
}

TEST_F(RenderTest, AVariantItemIsDrawnInItsPairsColour) {
    // lists() has to run first, as the variant file goes into the folder it returns. Pairs count
    // from 0, so the two empty lines leave pairs 0 and 1 as they are and the third line belongs to
    // pair 2.
    const std::string folder = lists();
    // Pair 2 (Red) gives items 70 and 71 instead of its own 7.
    writeFile("lists/ListVariant.txt", "\r\n\r\n70*2 71\r\n");
    const std::string map = writeFile("map.xml", "<map>\n"
                                                 "<tile x='20' y='20' z='7' ground='71'/>\n"
                                                 "<tile x='21' y='20' z='7' ground='8'/>\n"
                                                 "</map>\n");

    const RunResult result = run({"render", map, "--lists", folder, "-o", path("p.png")});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(image::LoadPictureFile(path("p.png")), Picture(2, 1, {Red, Blue}));
}

TEST_F(RenderTest, FloorOriginAndSizeChooseWhatIsDrawn) {
    // The area asked for starts at 6,6 and is one pixel in size. It holds the second tile, Red,
    // and leaves out the one at x 5, which is counted in the notice.
    const std::string map = writeFile("map.xml", "<map>\n"
                                                 "<tile x='5' y='6' z='3' ground='8'/>\n"
                                                 "<tile x='6' y='6' z='3' ground='7'/>\n"
                                                 "</map>\n");

    const RunResult result = run({"render", map, "--lists", lists(), "--floor", "3", "--origin",
                                  "6,6", "--size", "1,1", "-o", path("p.bmp")});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "tilvrane-cli: " + map + ": 1 tile outside the picture, not drawn\n");
    EXPECT_EQ(image::LoadPictureFile(path("p.bmp")), Picture(1, 1, {Red}));
}

struct RefusalCase {
    std::string name;
    std::vector<std::string> args; // after "render"; "$/" stands for the temporary folder
    // The whole error text, where "$/" is expanded as in the arguments.
    std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RenderRefusalTest : public testing::TestWithParam<RefusalCase>, public CliRunner {};

// map.png is a map document, damaged on its third line.
TEST_P(RenderRefusalTest, SaysWhatIsWrongAndWritesNothing) {
    // A map named like a picture lets OutputOverTheMap pass the check of the name's ending and
    // reach the check for writing over the input.
    writeFile("map.png", "<map>\n<tile x='20' y='20' z='7' ground='1'/>\n<tile x='20'/>\n");
    std::vector<std::string> args = {"render"};
    for (const std::string& arg : GetParam().args) {
        args.push_back(expand(arg));
    }

    const RunResult result = run(args);

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, expand(GetParam().message));
    // Neither a picture nor a half-written file may remain beside the map.
    EXPECT_EQ(entries(), (std::vector<std::string>{"app", "map.png"}));
}

// The map is damaged in each row that names it, yet only DamagedMap reports that. The other
// messages show that the output's name and the clash with the input are judged before the map's
// content is complained about.
INSTANTIATE_TEST_SUITE_P(
    Faults, RenderRefusalTest,
    testing::Values(
        RefusalCase{"DamagedMap",
                    {"$/map.png", "-o", "$/p.png"},
                    "tilvrane-cli: The map \"$/map.png\" cannot be read: line 3: a tile without "
                    "y.\n"},
        RefusalCase{"UnknownPictureKind",
                    {"$/map.png", "-o", "$/p.jpg"},
                    "tilvrane-cli: The picture's name \"$/p.jpg\" must end in .png or .bmp, "
                    "which say what it is.\n"},
        RefusalCase{"OutputOverTheMap",
                    {"$/map.png", "-o", "$/map.png"},
                    "tilvrane-cli: The output \"$/map.png\" is the map \"$/map.png\" itself; write "
                    "to another file.\n"},
        RefusalCase{"StandardInputWithoutSize",
                    {"-", "-o", "$/p.png"},
                    "tilvrane-cli: A map on standard input is read once, so its size cannot be "
                    "found: give --size W,H.\n"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

} // namespace
} // namespace clitest
