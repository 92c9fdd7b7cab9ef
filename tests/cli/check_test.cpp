#include "cli_runner.h"

#include "cli/list_checker.h"
#include "lists/default_pairs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace clitest {
namespace {

using ::testing::HasSubstr;

// Two lists and the problems found in them; the files are called "I" and "C".
struct CheckCase {
    std::string name;
    lists::Lines items;
    lists::Lines colors;
    std::vector<std::string> problems;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class ListCheckerTest : public testing::TestWithParam<CheckCase> {};

TEST_P(ListCheckerTest, FindsTheProblems) {
    const CheckCase& c = GetParam();
    std::vector<std::string> found;
    for (const cli::ListProblem& problem : cli::CheckLists({c.items, c.colors}, {"I", "C"})) {
        found.push_back(problem.describe());
    }
    EXPECT_EQ(found, c.problems);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListCheckerTest,
    testing::Values(
        CheckCase{"BuiltInListsAreClean",
                  lists::DefaultLines(lists::Column::Item),
                  lists::DefaultLines(lists::Column::Color),
                  {}},
        CheckCase{"PaddedHexadecimalAndLeadingZerosAreFine",
                  {" 42 ", "0042", "$10", "x1F"},
                  {"0x0000FF", "\t65280", "-0", "$FFFFFF"},
                  {}},
        CheckCase{"ItemListLonger",
                  {"1", "2", "3"},
                  {"10", "20"},
                  {"I has 3 lines and C has 2: a run fails with \"List index out of bounds (2)\""}},
        CheckCase{"ColorListLonger",
                  {"1"},
                  {"10", "20", "30"},
                  {"I has 1 line and C has 3: the colour lines after line 1 are ignored"}},
        CheckCase{"NotIntegers",
                  {"1", "1x", "   "},
                  {"10", "20", "3.5"},
                  {"I:2: '1x' is not a valid integer value", "I:3: '' is not a valid integer value",
                   "C:3: '3.5' is not a valid integer value"}},
        CheckCase{"ColorsNoPixelCanHave",
                  {"1", "2", "3"},
                  {"-1", "16777216", "16777215"},
                  {"C:1: colour -1 lies outside 0 to 16777215 and never matches a pixel",
                   "C:2: colour 16777216 lies outside 0 to 16777215 and never matches a pixel"}},
        CheckCase{"EmptyLines",
                  {"", "2"},
                  {"255", ""},
                  {"I:1: empty line: the item slot keeps its previous value, 0 in a fresh run",
                   "C:2: empty line: the colour slot keeps its previous value, 0 in a fresh run, "
                   "which matches black pixels"}},
        CheckCase{"DuplicatesTheLastPairWins",
                  {"10", "20", "", "40"},
                  {"255", "0xFF", "7", " 255 "},
                  {"I:3: empty line: the item slot keeps its previous value, 0 in a fresh run",
                   "C: colour 255 is on lines 1, 2 and 4; the pair on line 4 wins (item 40)"}},
        CheckCase{"AnEmptyColourLineIsBlackInAFreshRun",
                  {"10", "x"},
                  {"", "0"},
                  {"I:2: 'x' is not a valid integer value",
                   "C:1: empty line: the colour slot keeps its previous value, 0 in a fresh run, "
                   "which matches black pixels",
                   "C: colour 0 is on lines 1 and 2; the pair on line 2 wins (item 'x')"}},
        CheckCase{"DuplicatesBeyondThePairsInUseDoNotCount",
                  {"1"},
                  {"5", "5"},
                  {"I has 1 line and C has 2: the colour lines after line 1 are ignored"}},
        CheckCase{"MoreThanATableOfPairs",
                  lists::Lines(1001, "1"),
                  [] {
                      lists::Lines colors;
                      for (int i = 0; i < 1001; ++i) {
                          colors.push_back(std::to_string(i));
                      }
                      return colors;
                  }(),
                  {"I: 1001 lines, but the table holds at most 1000 pairs: a run is refused"}}),
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

class CheckCommandTest : public testing::Test, public CliRunner {};

TEST_F(CheckCommandTest, CleanListsExitWithZero) {
    const std::string dir = writeLists("lists", {"1", "2"}, {"255", "65280"});

    const RunResult result = run({"check", "--lists", dir});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Items:  " + dir + "/listId.txt (2 lines)\n" + "Colors: " + dir +
                              "/ListColor.txt (2 lines)\n" + "No problems found.\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(CheckCommandTest, ProblemsNameFileAndLineAndExitWithOne) {
    const std::string items = writeFile("i.txt", "1\r\nten\r\n");
    const std::string colors = writeFile("c.txt", "255\r\n255\r\n");

    const RunResult result = run({"check", "--items", items, "--colors", colors});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Items:  " + items + " (2 lines)\n" + "Colors: " + colors +
                              " (2 lines)\n" + items + ":2: 'ten' is not a valid integer value\n" +
                              colors +
                              ": colour 255 is on lines 1 and 2; the pair on line 2 wins (item "
                              "'ten')\n" +
                              "2 problems found.\n");
}

TEST_F(CheckCommandTest, MissingFilesAreTheBuiltInLists) {
    const RunResult result = run({"check"});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Items:  " + path("app/listId.txt") +
                              " is missing: the 11 built-in lines stand in\n" +
                              "Colors: " + path("app/ListColor.txt") +
                              " is missing: the 11 built-in lines stand in\n" +
                              "No problems found.\n");
}

TEST_F(CheckCommandTest, AListFileThatCannotBeReadFailsTheRun) {
    std::filesystem::create_directory(path("app/listId.txt"));

    const RunResult result = run({"check"});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tilvrane-cli: Cannot open file \"" + path("app/listId.txt") +
                              "\". Is a directory.\n");
}

} // namespace
} // namespace clitest
