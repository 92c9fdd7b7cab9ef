/*
 * Checks the problems reported for a list of items and a list of colours, as the exact messages a
 * user reads. One table of cases feeds two tests, which run the same lists as plain lines and in
 * compact form, so both forms must give equal results. Each test calls CheckLists, collects
 * describe() of every problem and compares the whole vector, which makes the order of the messages
 * part of the contract. In these cases list lengths come first, then item lines, then colour
 * lines, then colours that occur more than once.
 */
#include "lists/default_pairs.h"
#include "lists/list_store.h"
#include "reports/list_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two lists and the problems found in them; the files are called "I" and "C".
struct CheckCase {
    // Becomes part of the gtest name, so it must be unique among the cases and hold only letters,
    // digits and underscores.
    std::string name;
    // An item belongs to the colour at the same position. Messages count lines from 1, but the
    // quoted "List index out of bounds" text counts from 0.
    lists::Lines items;
    // May differ in length from the items. Too few colours make a run fail at the first missing
    // index, which is 2 for 3 items and 2 colours; surplus colours are merely ignored.
    lists::Lines colors;
    // Complete messages in the order reported; empty when the lists must pass without any.
    std::vector<std::string> problems;
};

// Keeps failure output to the case's name, as gtest has no other way to print this struct than as
// bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state; it ties both tests below to the one set of cases, so a new case is checked in
// both forms.
class ListCheckerTest : public testing::TestWithParam<CheckCase> {};

TEST_P(ListCheckerTest, FindsTheProblems) {
    // gtest keeps the parameter alive during the test, so a reference will do and the 1001-line
    // case is not copied here.
    const CheckCase& c = GetParam();
    std::vector<std::string> found;
    for (const cli::ListProblem& problem : cli::CheckLists({c.items, c.colors}, {"I", "C"})) {
        found.push_back(problem.describe());
    }
    // A surplus message fails just like a missing one, so the cases without problems also guard
    // against false alarms.
    EXPECT_EQ(found, c.problems);
}

// The check command keeps long lists compactly; it finds the same problems in them.
TEST_P(ListCheckerTest, FindsTheSameProblemsInCompactLists) {
    const CheckCase& c = GetParam();
    // The conversion must keep each line byte for byte, including empty lines, blanks and
    // byte-order marks, because the expected messages quote or depend on them.
    const lists::LineListPair compact{lists::LineList(c.items), lists::LineList(c.colors)};
    std::vector<std::string> found;
    for (const cli::ListProblem& problem : cli::CheckLists(compact, {"I", "C"}, 0)) {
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
        CheckCase{"ItemsPaddedHexadecimalOrWithLeadingZerosAreFine",
                  {" 42 ", "0042", "$10", "x1F"},
                  {"1", "00255", "+7", "-0"},
                  {}},
        CheckCase{"HexadecimalColorsSayWhatTheyMean",
                  {"1", "2", "3", "4"},
                  {"0x3300CC", "$FF", "-x0", "X00ff00"},
                  {"C:1: '0x3300CC' is hexadecimal: it means 3342540, which is #CC0033 (colour "
                   "values hold red in the low byte); the colour written #3300CC is 13369395",
                   "C:2: '$FF' is hexadecimal: it means 255, which is #FF0000 (colour values hold "
                   "red in the low byte); the colour written #0000FF is 16711680",
                   "C:3: '-x0' is hexadecimal: it means 0, which is #000000 (colour values hold "
                   "red in the low byte); the colour written #000000 is 0",
                   "C:4: 'X00ff00' is hexadecimal: it means 65280, which is #00FF00 (colour "
                   "values hold red in the low byte); the colour written #00FF00 is 65280"}},
        CheckCase{"ColorsWithBlanksTheWindowCannotPaint",
                  {"1", "2", "3"},
                  {"\t65280", "255 ", " 7\x01"},
                  {"C:1: blanks around '65280': a run reads 65280, but the window's colour list "
                   "cannot paint this line",
                   "C:2: blanks around '255': a run reads 255, but the window's colour list "
                   "cannot paint this line",
                   "C:3: blanks around '7': a run reads 7, but the window's colour list cannot "
                   "paint this line"}},
        CheckCase{"ByteOrderMarks",
                  {"\xEF\xBB\xBF"
                   "1",
                   "2"},
                  {"\xFF\xFE"
                   "1"},
                  {"I has 2 lines and C has 1: a run fails with \"List index out of bounds (1)\"",
                   "I:1: the file starts with a UTF-8 byte-order mark, which makes the first line "
                   "no number; save the file without it",
                   "I:1: '\xEF\xBB\xBF"
                   "1' is not a valid integer value",
                   "C:1: the file starts with a UTF-16 byte-order mark; list files hold one byte a "
                   "character, so save it as plain text",
                   "C:1: '\xFF\xFE"
                   "1' is not a valid integer value"}},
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
                   "C:2: '0xFF' is hexadecimal: it means 255, which is #FF0000 (colour values hold "
                   "red in the low byte); the colour written #0000FF is 16711680",
                   "C:4: blanks around '255': a run reads 255, but the window's colour list "
                   "cannot paint this line",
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
                      // This lambda is called on the spot, since the list needs a loop inside an
                      // initialiser. 1001 lines are one more than the table holds.
                      lists::Lines colors;
                      // The values 0 to 1000 are distinct, decimal and within the colour range, so
                      // no other colour message joins the one about size. The items are all "1",
                      // which shows that repeated items are not reported.
                      for (int i = 0; i < 1001; ++i) {
                          colors.push_back(std::to_string(i));
                      }
                      return colors;
                  }(),
                  {"I: 1001 lines, but the table holds at most 1000 pairs: a run is refused"}}),
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

} // namespace
