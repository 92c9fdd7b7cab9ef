/*
 * Checks how pair names move between ListName.txt and palettes, and how check reports a name list
 * longer than the item list. The fixture writes three fixed pairs and a raw name list, runs a
 * command and compares its status, output and resulting files. Line n of the name list belongs to
 * line n of the other two lists, so blank lines count. The parameterised test and the last one
 * call cli::ListsFromPalette directly, without files or commands.
 */
#include "cli_runner.h"

#include "lists/list_store.h"
#include "reports/gimp_palette.h"
#include "reports/palette_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace clitest {
namespace {

using ::testing::HasSubstr;
using testsupport::ReadAll;

// Names travel with the pairs through palettes: export writes them after the item number, import
// writes them into the name list together with the pair.
class PaletteNamesTest : public testing::Test, public CliRunner {
protected:
    // The names reach the disk as given, so a test can pass blank lines, padding, bytes that are
    // not UTF-8, or more lines than the three pairs.
    std::string writeNamedLists(const std::string& dir, const std::string& names) const {
        const std::string lists =
            writeLists(dir, {"4608", "598", "101"}, {"13369395", "26367", "0"});
        testsupport::WriteAll(lists + "/ListName.txt", names);
        return lists;
    }

    RunResult import(const std::string& palette, const std::string& lists) const {
        return run({"palette", "import", palette, "--lists", lists});
    }
};

TEST_F(PaletteNamesTest, ExportNamesTheEntriesOfNamedPairs) {
    // The blank second line leaves item 598 without a name, and the spaces around the third name
    // must not reach the palette.
    const std::string lists = writeNamedLists("lists", "Grass\r\n\r\n  Deep w\xC3\xA4ter \r\n");

    const RunResult result =
        run({"palette", "export", "-o", "-", "--format", "gpl", "--lists", lists});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr(" 51   0 204\t4608 Grass (pair 1)\n"
                                      "255 102   0\t598 (pair 2)\n"
                                      "  0   0   0\t101 Deep w\xC3\xA4ter (pair 3)\n"));
}

TEST_F(PaletteNamesTest, ExportThenImportKeepsTheNamesWithTheirPairs) {
    // The byte 0xFF occurs in no valid UTF-8, so it shows that names travel as plain bytes.
    const std::string lists = writeNamedLists("lists", "Grass\r\n\r\nDeep w\xC3\xA4ter \xFF\r\n");
    ASSERT_EQ(run({"palette", "export", "-o", path("table.gpl"), "--lists", lists}).status, 0);
    const std::string back = writeLists("back", {"1"}, {"2"});

    const RunResult result = import(path("table.gpl"), back);

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("Wrote their names to "));
    EXPECT_EQ(ReadAll(back + "/listId.txt"), ReadAll(lists + "/listId.txt"));
    EXPECT_EQ(ReadAll(back + "/ListColor.txt"), ReadAll(lists + "/ListColor.txt"));
    EXPECT_EQ(ReadAll(back + "/ListName.txt"), "Grass\r\n\r\nDeep w\xC3\xA4ter \xFF\r\n");
}

// A palette without names leaves no old names beside the new pairs, and makes no name list where
// there was none.
TEST_F(PaletteNamesTest, ImportWithoutNamesEmptiesAnOldNameListAndMakesNone) {
    // Neither entry has a name: "(pair 1)" is only the number an export adds, and the second entry
    // ends after its item.
    writeFile("plain.gpl", "GIMP Palette\n255 0 0\t7 (pair 1)\n0 255 0\t8\n");
    const std::string named = writeNamedLists("named", "Grass\r\nWater\r\n");
    const std::string unnamed = writeLists("unnamed", {"1"}, {"2"});

    const RunResult result = import(path("plain.gpl"), named);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("Emptied "));
    EXPECT_EQ(ReadAll(named + "/listId.txt"), "7\r\n8\r\n");
    EXPECT_EQ(ReadAll(named + "/ListName.txt"), "");

    EXPECT_EQ(import(path("plain.gpl"), unnamed).status, 0);
    EXPECT_FALSE(std::filesystem::exists(unnamed + "/ListName.txt"));
}

TEST_F(PaletteNamesTest, ImportThatFailsLeavesTheNameListAsItWas) {
    writeFile("named.gpl", "GIMP Palette\n255 0 0\t7 Lava\n");
    const std::string lists = writeNamedLists("lists", "Grass\r\n");
    // A directory in the place of ListColor.txt makes the import fail although the palette itself
    // is valid. The other two lists must then keep their old contents, or new names would stand
    // beside old pairs.
    std::filesystem::remove(lists + "/ListColor.txt");
    std::filesystem::create_directory(lists + "/ListColor.txt");

    EXPECT_NE(import(path("named.gpl"), lists).status, 0);
    EXPECT_EQ(ReadAll(lists + "/ListName.txt"), "Grass\r\n");
    EXPECT_EQ(ReadAll(lists + "/listId.txt"), "4608\r\n598\r\n101\r\n");
}

// The name an entry gives its pair: what follows the item number, trimmed, without the pair
// number an export adds; an entry numbered in order is named by all of its name.
struct EntryNameCase {
    const char* name;
    std::string entry;
    std::string pairName;
};

void PrintTo(const EntryNameCase& c, std::ostream* os) {
    *os << c.name;
}

class EntryNameTest : public testing::TestWithParam<EntryNameCase> {};

TEST_P(EntryNameTest, GivesThePairName) {
    // The second entry has a name in every case, so there is a line for each pair even where the
    // first name is empty. The 40 numbers entries without an item number, which "Butter 1" needs.
    const cli::PaletteLists made =
        cli::ListsFromPalette({{0xFF, GetParam().entry, 2}, {0xFF00, "9 Sand", 3}}, "p.gpl", 40);
    ASSERT_EQ(made.names.size(), 2u);
    EXPECT_EQ(made.names[0], GetParam().pairName);
}

// The pair number is dropped only as a separate word at the end: "4608 Grass (pair 12)" gives
// "Grass", but "5 Grass(pair 1)" keeps it. Spaces inside a name stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryNameTest,
    testing::Values(EntryNameCase{"AfterTheItem", "4608 Grass", "Grass"},
                    EntryNameCase{"Trimmed", "\t4608   Tall  grass \t", "Tall  grass"},
                    EntryNameCase{"ExportedWithoutName", "4608 (pair 1)", ""},
                    EntryNameCase{"ExportedWithName", "4608 Grass (pair 12)", "Grass"},
                    EntryNameCase{"OnlyTheItem", "4608", ""},
                    EntryNameCase{"ParenthesesOfItsOwn", "101 (cave)", "(cave)"},
                    EntryNameCase{"PairWordInsideAName", "5 Grass(pair 1)", "Grass(pair 1)"},
                    EntryNameCase{"NumberedInOrder", "Butter 1", "Butter 1"},
                    EntryNameCase{"NotUtf8", "7 W\xE4ter", "W\xE4ter"}),
    [](const testing::TestParamInfo<EntryNameCase>& info) { return info.param.name; });

TEST_F(PaletteNamesTest, CheckShowsTheNameListAndNamesThatNameNoPair) {
    const std::string lists = writeNamedLists("lists", "Grass\r\n\r\n\r\nLava\r\n");

    const RunResult result = run({"check", "--lists", lists});

    EXPECT_EQ(result.status, 1);
    const std::string itemFile = lists + Separator + "listId.txt";
    const std::string nameFile = lists::NameListPath(itemFile);
    EXPECT_THAT(result.out, HasSubstr("Names:  " + nameFile + " (4 lines)\n"));
    EXPECT_THAT(result.out, HasSubstr(nameFile + ": 4 lines for the 3 lines of " + itemFile +
                                      ": the names after line 3 name no pair\n"));
    testsupport::WriteAll(lists + "/ListName.txt", "Grass\r\n");
    EXPECT_EQ(run({"check", "--lists", lists}).status, 0) << "fewer names than pairs are fine";
}

TEST(PaletteNames, NoNamedEntryMeansNoNameLines) {
    // With no name at all the result is an empty list, not one empty string for each pair.
    const cli::PaletteLists made =
        cli::ListsFromPalette({{0xFF, "1 (pair 1)", 2}, {0xFF00, "2", 3}}, "p.gpl");
    EXPECT_TRUE(made.names.empty());
}

} // namespace
} // namespace clitest
