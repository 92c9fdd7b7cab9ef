/*
 * Checks how the lines of a names file are read, written and matched to item and colour pairs by
 * position. The file tests put raw bytes into a fresh temporary folder and compare what two
 * loaders make of them; the other tests work on lists in memory. Line i of the names belongs to
 * pair i, so the list has to shift when an item line is added or removed, and a blank or absent
 * line has to read as no name.
 */
#include "lists/name_list.h"

#include "lists/list_store.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using lists::Lines;
using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;

// Asks for as many first lines as the list holds, so the full list can be compared with a plain
// Lines value.
Lines LinesOf(const lists::LineList& list) {
    return list.firstLines(list.size());
}

TEST(NameFile, AMissingFileMeansNoNames) {
    TempDir dir;
    EXPECT_TRUE(lists::LoadNames(lists::NameListPath(lists::ItemListPath(dir.dir()))).empty());
    const lists::LoadedList loaded = lists::LoadNameLineList(dir.file("ListName.txt"));
    EXPECT_TRUE(loaded.lines.empty());
    EXPECT_TRUE(loaded.whole);
}

// Names are any text: every byte is kept, lines end as in the other list files, and a write puts
// CR LF after every line.
TEST(NameFile, KeepsEveryByteOfEveryLineAndWritesCrLf) {
    TempDir dir;
    const std::string path = lists::NameListPath(lists::ItemListPath(dir.dir()));
    EXPECT_EQ(path, dir.file("ListName.txt"));
    // CR LF, a lone LF and a lone CR each end a line, and the last line has no ending at all. CR
    // LF must count once: the two in a row after Grass give one empty line, where counting each
    // byte would give three. The byte FF never occurs in valid UTF-8, so a loader that decoded the
    // text would alter it.
    WriteAll(path, "Grass\r\n\r\n  Deep w\xC3\xA4ter \xFF\t\nLava\rCave (dark)");
    const Lines expected{"Grass", "", "  Deep w\xC3\xA4ter \xFF\t", "Lava", "Cave (dark)"};

    EXPECT_EQ(lists::LoadNames(path), expected);
    const lists::LoadedList loaded = lists::LoadNameLineList(path);
    EXPECT_EQ(LinesOf(loaded.lines), expected);

    lists::WriteLineList(path, loaded.lines);
    EXPECT_EQ(ReadAll(path), "Grass\r\n\r\n  Deep w\xC3\xA4ter \xFF\t\r\nLava\r\nCave (dark)\r\n");
}

TEST(ImportClearsNames, OnlyANewItemAndColourListWithoutNames) {
    EXPECT_TRUE(lists::ImportClearsNames(true, true, false));
    EXPECT_FALSE(lists::ImportClearsNames(true, true, true)) << "the new names name the pairs";
    EXPECT_FALSE(lists::ImportClearsNames(true, false, false)) << "the pairs stay, one list new";
    EXPECT_FALSE(lists::ImportClearsNames(false, true, false));
    EXPECT_FALSE(lists::ImportClearsNames(false, false, true));
}

TEST(PairName, EmptyOrBlankLinesAndLinesPastTheEndNameNothing) {
    const Lines names{"Grass", "", " \t ", " Water "};
    EXPECT_EQ(lists::PairName(names, 0), "Grass");
    EXPECT_EQ(lists::PairName(names, 1), "");
    EXPECT_EQ(lists::PairName(names, 2), "");
    EXPECT_EQ(lists::PairName(names, 3), " Water ") << "kept as written";
    EXPECT_EQ(lists::PairName(names, 4), "");
    EXPECT_EQ(lists::PairName({}, 0), "");
}

// The window's item lines change one at a time; line i of the names still names item line i.
struct InStepCase {
    const char* name;
    Lines before;
    bool remove; // else an item line is added
    // Zero-based index of the item line; it may lie at or past the end of the names.
    std::size_t row;
    Lines after;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const InStepCase& c, std::ostream* os) {
    *os << c.name;
}

class NameListInStep : public ::testing::TestWithParam<InStepCase> {};

TEST_P(NameListInStep, FollowsTheItemLines) {
    const InStepCase& c = GetParam();
    lists::NameList names;
    names.setLines(lists::LineList(c.before));
    if (c.remove) {
        names.itemRemoved(c.row);
    } else {
        names.itemInserted(c.row);
    }
    EXPECT_EQ(LinesOf(names.lines()), c.after);
}

// With two names, an item added at row 2 needs no line, since a missing line already means no
// name. With three, a blank line goes in at 2 and moves "stale" to 3; otherwise the new item would
// take that name.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameListInStep,
    ::testing::Values(
        InStepCase{"DeletedItemTakesItsName", {"a", "b", "c"}, true, 1, {"a", "c"}},
        InStepCase{"DeletedItemWithoutANameLine", {"a"}, true, 3, {"a"}},
        InStepCase{"AddedItemPastTheNamesAddsNothing", {"a", "b"}, false, 2, {"a", "b"}},
        InStepCase{
            "AddedItemGetsNoStaleName", {"a", "b", "stale"}, false, 2, {"a", "b", "", "stale"}}),
    [](const ::testing::TestParamInfo<InStepCase>& info) { return info.param.name; });

TEST(NameList, NameOfIsThePairName) {
    lists::NameList names;
    names.setLines(lists::LineList(Lines{"Grass", " "}));
    EXPECT_EQ(names.nameOf(0), "Grass");
    EXPECT_EQ(names.nameOf(1), "");
    EXPECT_EQ(names.nameOf(2), "");
}

} // namespace
