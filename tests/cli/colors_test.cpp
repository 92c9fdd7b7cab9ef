/*
 * Checks the search for the table colour nearest to a given one, and the colors command that
 * reports it. The finder tests call the library directly: TableOf turns list lines into a table,
 * and the answer is compared with fixed values or with a plain walk over that table. The command
 * tests write pictures and lists into a temporary folder, run the program through CliRunner and
 * compare its status and output. Colours keep red in the low byte, so 255 prints as #FF0000 and
 * 16711680 as #0000FF.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include "mapgen/color_item_table.h"
#include "mapgen/nearest_color_finder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace clitest {
namespace {

mapgen::ColorItemTable TableOf(const lists::Lines& items, const lists::Lines& colors) {
    mapgen::ColorItemTable table;
    mapgen::BuildColorItemTable(table, items, colors);
    return table;
}

TEST(NearestColorFinderTest, OfEquallyCloseColorsTheFirstPairsWins) {
    // Colour 1 is one step of red away from both 2 and 0, so the order of the pairs alone decides.
    // The second check swaps them to rule out a preference for the lower or higher value.
    EXPECT_EQ(mapgen::NearestColorFinder(TableOf({"1", "2"}, {"2", "0"})).nearest(1)->color, 2);
    EXPECT_EQ(mapgen::NearestColorFinder(TableOf({"1", "2"}, {"0", "2"})).nearest(1)->color, 0);
}

TEST(NearestColorFinderTest, TheDistanceIsEuclideanInRgb) {
    // From black the distance is sqrt(9 + 16 + 144) = 13; summing the channel differences would
    // give 19.
    const auto nearest =
        mapgen::NearestColorFinder(TableOf({"1"}, {"0"})).nearest(image::MakeColorValue(3, 4, 12));

    ASSERT_TRUE(nearest);
    EXPECT_DOUBLE_EQ(nearest->distance, 13.0);
}

TEST(NearestColorFinderTest, OnlyPairsInUseWithColorsAPixelCanHaveCount) {
    // Both values lie just outside 0 to 0xFFFFFF. Cut down to 24 bits, 16777216 would become 0 and
    // win the search for 0.
    mapgen::ColorItemTable table = TableOf({"1", "2", "3"}, {"-1", "16777216", "100"});
    // At distance 1 this entry would beat 100 if the finder looked past the pair count.
    table.setColor(5, 1); // beyond the pairs in use
    EXPECT_EQ(mapgen::NearestColorFinder(table).nearest(0)->color, 100);

    // Without a usable colour the result is empty, so a caller has to test it before reading the
    // colour.
    EXPECT_FALSE(mapgen::NearestColorFinder(TableOf({"1"}, {"-7"})).nearest(0));
    EXPECT_FALSE(mapgen::NearestColorFinder(TableOf({}, {})).nearest(0));
}

// The grid the finder looks in must give what a walk over every table colour gives, ties and
// colours far from any table colour included.
TEST(NearestColorFinderTest, GivesWhatAWalkOverEveryColourGives) {
    // A fixed seed makes a failure repeatable. The product wraps modulo 2^32, and the shift drops
    // the low eight bits, which have the shortest periods in such a generator.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // From 64 pairs on, the mask below leaves eight values a channel: 16, 48 and so on up to 240.
    // That makes 512 colours, so 1000 pairs must hold repeats.
    for (const int pairs : {1, 2, 7, 64, 1000}) {
        lists::Lines items;
        lists::Lines colors;
        for (int k = 0; k < pairs; ++k) {
            items.push_back(std::to_string(k));
            // Few values a channel make ties and repeated colours common.
            colors.push_back(
                std::to_string(pairs < 64 ? next() & 0xFFFFFF : (next() & 0xE0E0E0) | 0x101010));
        }
        const mapgen::ColorItemTable table = TableOf(items, colors);
        const mapgen::NearestColorFinder finder(table);
        for (int i = 0; i < 20000; ++i) {
            // The first eight queries are the corners of the RGB cube, with the bits of i choosing
            // the channels: i = 5 gives 255, 0, 255.
            const image::ColorValue color =
                i < 8 ? image::MakeColorValue(i & 1 ? 255 : 0, i & 2 ? 255 : 0, i & 4 ? 255 : 0)
                      : static_cast<image::ColorValue>(next() & 0xFFFFFF);
            std::int64_t best = INT64_MAX;
            image::ColorValue walked = 0;
            for (int k = 0; k < table.pairCount(); ++k) {
                // Squared distances sort like real ones and stay whole numbers, so ties are exact.
                std::int64_t distance = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    const std::int64_t d =
                        ((color >> shift) & 0xFF) - ((table.color(k) >> shift) & 0xFF);
                    distance += d * d;
                }
                // Strictly less keeps the earliest pair on a tie, the rule the finder has to
                // follow.
                if (distance < best) {
                    best = distance;
                    walked = table.color(k);
                }
            }
            ASSERT_EQ(finder.nearest(color)->color, walked) << pairs << " pairs, colour " << color;
        }
    }
}

class ColorsCommandTest : public testing::Test, public CliRunner {
protected:
    // The counts differ, 3 of Item4608, 2 of Red and 1 of Blue, which settles the order of the
    // listing.
    std::string picture() const {
        return writePicture("p.bmp", Picture(3, 2,
                                             {Item4608, Red, Item4608, //
                                              Red, Item4608, Blue}));
    }
};

TEST_F(ColorsCommandTest, AlignedTable) {
    const RunResult result = run({"colors", picture()});

    EXPECT_EQ(result.status, 0) << result.err;
    // Positions count from 1. Red differs from #FF6600 by 102 in green only; Blue differs from
    // #3300CC by 51 in red and 51 in blue, and sqrt(5202) is 72.12.
    EXPECT_EQ(result.out,
              "   Color  RGB      Pixels  First x, y  Item\n"
              "13369395  #3300CC       3  1, 1        4608\n"
              "     255  #FF0000       2  2, 1        unmatched, nearest 26367 #FF6600 (item 598) "
              "at 102.00\n"
              "16711680  #0000FF       1  3, 2        unmatched, nearest 13369395 #3300CC "
              "(item 4608) at 72.12\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(ColorsCommandTest, CommaSeparatedValues) {
    const RunResult result = run({"colors", picture(), "--csv"});

    EXPECT_EQ(result.status, 0) << result.err;
    // A matched colour leaves the four nearest fields empty, so its row still has the header's ten
    // fields.
    EXPECT_EQ(result.out, "color,rgb,pixels,x,y,item,nearest_color,nearest_rgb,nearest_item,"
                          "distance\n"
                          "13369395,#3300CC,3,1,1,4608,,,,\n"
                          "255,#FF0000,2,2,1,unmatched,26367,#FF6600,598,102.00\n"
                          "16711680,#0000FF,1,3,2,unmatched,13369395,#3300CC,4608,72.12\n");
}

TEST_F(ColorsCommandTest, ItemsFollowTheRunsTableAndNoTableColourIsSaidSo) {
    // Two pairs hold 255, and the later one, item 7, is reported both for the match and as the
    // nearest item.
    const std::string lists = writeLists("lists", {"5", "6", "7"}, {"255", "-3", "255"});
    const std::string file = writePicture("q.bmp", Picture(2, 1, {Red, Blue}));

    EXPECT_EQ(run({"colors", file, "--lists", lists, "--csv"}).out,
              "color,rgb,pixels,x,y,item,nearest_color,nearest_rgb,nearest_item,distance\n"
              "255,#FF0000,1,1,1,7,,,,\n"
              "16711680,#0000FF,1,2,1,unmatched,255,#FF0000,7,360.62\n");

    writeLists("none", {"5"}, {"-3"});
    EXPECT_EQ(run({"colors", file, "--lists", path("none")}).out,
              "   Color  RGB      Pixels  First x, y  Item\n"
              "     255  #FF0000       1  1, 1        unmatched, no table colour to compare\n"
              "16711680  #0000FF       1  2, 1        unmatched, no table colour to compare\n");
}

TEST_F(ColorsCommandTest, ALimitListsTheLargestColoursAndTheTableCountsTheRest) {
    const std::string file = picture();

    // The closing line sums up what the limit cut off: Red and Blue, 2 + 1 = 3 pixels.
    EXPECT_EQ(run({"colors", file, "--limit", "1"}).out,
              "   Color  RGB      Pixels  First x, y  Item\n"
              "13369395  #3300CC       3  1, 1        4608\n"
              "and 2 more colours in 3 pixels\n");
    // CSV has no closing line for the rest, so all lines after the header stay records.
    EXPECT_EQ(run({"colors", file, "--limit", "2", "--csv"}).out,
              "color,rgb,pixels,x,y,item,nearest_color,nearest_rgb,nearest_item,distance\n"
              "13369395,#3300CC,3,1,1,4608,,,,\n"
              "255,#FF0000,2,2,1,unmatched,26367,#FF6600,598,102.00\n");
    EXPECT_EQ(run({"colors", file, "--limit", "0", "--json"}).out, "[]\n");
    EXPECT_EQ(run({"colors", file, "--limit", "3"}).out, run({"colors", file}).out);
}

// Names from ListName.txt follow the item of a matched colour and of a nearest table colour; a
// pair without a name shows none, and CSV and JSON gain name fields only when some pair has one.
TEST_F(ColorsCommandTest, NamesOfThePairsAreShownInEveryForm) {
    // Item 6 can match no pixel but still takes up a name line, which keeps the third name with
    // item 7. Item 8 has no line in the name list.
    const std::string lists =
        writeLists("lists", {"5", "6", "7", "8"}, {"255", "-3", "65280", std::to_string(Blue)});
    testsupport::WriteAll(path("lists/ListName.txt"),
                          lists::JoinLines({"Lava, \"hot\"", "Unused", "Gr\xC3\xA4s"}));
    const image::ColorValue white = image::MakeColorValue(255, 255, 255);
    const std::string file = writePicture("q.bmp", Picture(4, 1, {Red, Green, Blue, white}));

    // White is 255 off in two channels from Red, Green and Blue alike, so the first pair, item 5,
    // is named.
    EXPECT_EQ(run({"colors", file, "--lists", lists}).out,
              "   Color  RGB      Pixels  First x, y  Item\n"
              "     255  #FF0000       1  1, 1        5 \"Lava, \"hot\"\"\n"
              "   65280  #00FF00       1  2, 1        7 \"Gr\xC3\xA4s\"\n"
              "16711680  #0000FF       1  3, 1        8\n"
              "16777215  #FFFFFF       1  4, 1        unmatched, nearest 255 #FF0000 (item 5 "
              "\"Lava, \"hot\"\") at 360.62\n");
    // The name fields come last, leaving the other columns in place. A name with a comma or quotes
    // is quoted and its quotes are doubled.
    EXPECT_EQ(run({"colors", file, "--lists", lists, "--csv"}).out,
              "color,rgb,pixels,x,y,item,nearest_color,nearest_rgb,nearest_item,distance,name,"
              "nearest_name\n"
              "255,#FF0000,1,1,1,5,,,,,\"Lava, \"\"hot\"\"\",\n"
              "65280,#00FF00,1,2,1,7,,,,,Gr\xC3\xA4s,\n"
              "16711680,#0000FF,1,3,1,8,,,,,,\n"
              "16777215,#FFFFFF,1,4,1,unmatched,255,#FF0000,5,360.62,,\"Lava, \"\"hot\"\"\"\n");
    const nlohmann::json json =
        nlohmann::json::parse(run({"colors", file, "--lists", lists, "--json"}).out);
    EXPECT_EQ(json[0]["name"], "Lava, \"hot\"");
    EXPECT_EQ(json[1]["name"], "Gr\xC3\xA4s");
    EXPECT_TRUE(json[2]["name"].is_null());
    EXPECT_TRUE(json[3]["name"].is_null());
    EXPECT_EQ(json[3]["nearest"]["name"], "Lava, \"hot\"");

    // Blank name lines name nothing: the listing is the one without a name list.
    testsupport::WriteAll(path("lists/ListName.txt"), lists::JoinLines({"", "  "}));
    const std::string plain =
        writeLists("plain", {"5", "6", "7", "8"}, {"255", "-3", "65280", std::to_string(Blue)});
    for (const char* form : {"--csv", "--json"}) {
        EXPECT_EQ(run({"colors", file, "--lists", lists, form}).out,
                  run({"colors", file, "--lists", plain, form}).out)
            << form;
    }
}

TEST_F(ColorsCommandTest, AnEmptyPictureHasNoColours) {
    // A file of no bytes counts as a picture without pixels, not as a bad bitmap: the run succeeds
    // with the header alone.
    const RunResult result = run({"colors", writeFile("empty.bmp", ""), "--csv"});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "color,rgb,pixels,x,y,item,nearest_color,nearest_rgb,nearest_item,distance\n");
}

TEST_F(ColorsCommandTest, ListAndPictureFailuresAreReported) {
    // The second item has no colour; the message gives its index counted from 0.
    const std::string lists = writeLists("lists", {"1", "2"}, {"255"});
    const RunResult badLists = run({"colors", picture(), "--lists", lists});
    EXPECT_EQ(badLists.status, 1);
    EXPECT_EQ(badLists.err, "tilvrane-cli: List index out of bounds (1)\n");
    EXPECT_EQ(badLists.out, "");

    const std::string bad = writeFile("bad.bmp", "not a bitmap at all");
    const RunResult badPicture = run({"colors", bad});
    EXPECT_EQ(badPicture.status, 1);
    EXPECT_EQ(badPicture.err, "tilvrane-cli: " + bad + ": Bitmap image is not valid.\n");
    EXPECT_EQ(badPicture.out, "");
}

} // namespace
} // namespace clitest
