/*
 * Checks how two lists of text lines become the numeric colour-item table. Line k of the items and
 * line k of the colours fill slot k, item before colour, and the pair count says how many slots
 * take part in a lookup. The table is not cleared between builds, so empty lines, and failures
 * part of the way through, leave older slot values in place. Lookups go through ItemForColor,
 * which serves as the plain reference answer, while item() and color() read single slots whatever
 * the count is.
 */
#include "mapgen/color_item_table.h"
#include "tests/support/item_for_color.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using mapgen::ColorItemTable;

// A colour and the item ItemForColor should give for it.
struct Probe {
    std::int32_t color;
    // Empty when no pair has the colour, which differs from a match whose item is 0.
    std::optional<std::int32_t> item;
};

struct BuildCase {
    const char* name;
    Lines items;
    Lines colors;
    // Expected count after the build; it follows the number of item lines, even when the colour
    // list is longer.
    int pairCount;
    std::vector<Probe> probes;
};

// Makes GoogleTest show a failing case by its name instead of dumping the bytes of the struct.
void PrintTo(const BuildCase& c, std::ostream* os) {
    *os << c.name;
}

class BuildOnFreshTable : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildOnFreshTable, AnswersEveryProbe) {
    const BuildCase& c = GetParam();
    // A new table starts with zeros in all slots, so a line left empty reads as 0 here.
    ColorItemTable table;
    mapgen::BuildColorItemTable(table, c.items, c.colors);
    EXPECT_EQ(table.pairCount(), c.pairCount);
    for (const Probe& probe : c.probes) {
        EXPECT_EQ(testsupport::ItemForColor(table, probe.color), probe.item)
            << "colour " << probe.color;
    }
}

// For the same colour twice the later pair wins, so 255 gives 20 and not 10. In
// EmptyLinesKeepZeroSlots the pairs become (0, 9) and (5, 0), so colour 9 gives item 0 and colour
// 0 gives item 5. In ColourListLongerIsIgnored the line "x" is no number, but it has no item line
// beside it and is never parsed. Colours are compared as whole 32-bit values: -1 does not match
// 16777215, although their low 24 bits are equal.
INSTANTIATE_TEST_SUITE_P(
    Lists, BuildOnFreshTable,
    ::testing::Values(
        BuildCase{"EmptyItemListMatchesNothing", {}, {"255"}, 0, {{255, {}}, {0, {}}}},
        BuildCase{"DuplicateColourHighestPairWins", {"10", "20"}, {"255", "255"}, 2, {{255, 20}}},
        BuildCase{"PaddedItem", {"  42  "}, {"255"}, 1, {{255, 42}}},
        BuildCase{"LeadingZeros", {"0042"}, {"255"}, 1, {{255, 42}}},
        BuildCase{"ControlCharactersTrimmed", {"\t42\r"}, {" 255\x1f"}, 1, {{255, 42}}},
        BuildCase{
            "HexForms", {"$1F", "0x1F", "x1F"}, {"1", "2", "3"}, 3, {{1, 31}, {2, 31}, {3, 31}}},
        BuildCase{"NegativeItem", {"-7"}, {"65280"}, 1, {{65280, -7}}},
        BuildCase{"ColourListLongerIsIgnored", {"7"}, {"1", "2", "x"}, 1, {{1, 7}, {2, {}}}},
        BuildCase{"EmptyLinesKeepZeroSlots", {"", "5"}, {"9", ""}, 2, {{9, 0}, {0, 5}}},
        BuildCase{"AnyThirtyTwoBitColourIsCompared",
                  {"1", "2"},
                  {"-1", "16777216"},
                  2,
                  {{-1, 1}, {16777216, 2}, {16777215, {}}, {0, {}}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    Lines items;
    Lines colors;
    // The full text of the exception, compared exactly.
    const char* message;
    // Slots after the failure, as (item, colour) of pairs 0, 1, 2 on a table that held
    // (100, 1000), (101, 1001), (102, 1002) before.
    std::vector<std::pair<std::int32_t, std::int32_t>> slots;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class BuildFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BuildFailure, StopsAndKeepsWhatWasWritten) {
    const FailureCase& c = GetParam();
    ColorItemTable table;
    // Fills three slots with values found in no failing list, so each slot shows whether the
    // second build reached it.
    mapgen::BuildColorItemTable(table, {"100", "101", "102"}, {"1000", "1001", "1002"});
    try {
        mapgen::BuildColorItemTable(table, c.items, c.colors);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
    // Checks all three slots after the exception: those before the failure hold new values, those
    // after it the old ones.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table.item(i), c.slots[static_cast<std::size_t>(i)].first) << "item slot " << i;
        EXPECT_EQ(table.color(i), c.slots[static_cast<std::size_t>(i)].second)
            << "colour slot " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, BuildFailure,
                         ::testing::Values(FailureCase{"BlanksOnlyItemLine",
                                                       {"1", "   "},
                                                       {"2", "3"},
                                                       "'' is not a valid integer value",
                                                       {{1, 2}, {101, 1001}, {102, 1002}}},
                                           FailureCase{"TextIsNamedTrimmed",
                                                       {"  4 2  "},
                                                       {"2"},
                                                       "'4 2' is not a valid integer value",
                                                       {{100, 1000}, {101, 1001}, {102, 1002}}},
                                           FailureCase{"BadColourAfterItsItem",
                                                       {"1", "2"},
                                                       {"3", "abc"},
                                                       "'abc' is not a valid integer value",
                                                       {{1, 3}, {2, 1001}, {102, 1002}}},
                                           FailureCase{"DecimalOutOfRange",
                                                       {"2147483648"},
                                                       {"1"},
                                                       "'2147483648' is not a valid integer value",
                                                       {{100, 1000}, {101, 1001}, {102, 1002}}},
                                           FailureCase{"ItemListLongerWritesTheItemFirst",
                                                       {"1", "2", "3"},
                                                       {"4", "5"},
                                                       "List index out of bounds (2)",
                                                       {{1, 4}, {2, 5}, {3, 1002}}},
                                           FailureCase{"EmptyColourListFailsAtIndexZero",
                                                       {""},
                                                       {},
                                                       "List index out of bounds (0)",
                                                       {{100, 1000}, {101, 1001}, {102, 1002}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColorItemTable, StartsAllZeroWithNoPairs) {
    ColorItemTable table;
    EXPECT_EQ(table.pairCount(), 0);
    for (int i = 0; i < ColorItemTable::Capacity; ++i) {
        // ASSERT stops at the first wrong slot; EXPECT could print up to 2000 failures here.
        ASSERT_EQ(table.item(i), 0);
        ASSERT_EQ(table.color(i), 0);
    }
}

TEST(ColorItemTable, RefusesIndexesOutsideTheTable) {
    ColorItemTable table;
    EXPECT_THROW(table.item(ColorItemTable::Capacity), std::out_of_range);
    EXPECT_THROW(table.color(-1), std::out_of_range);
    EXPECT_THROW(table.setItem(ColorItemTable::Capacity, 1), std::out_of_range);
    // A count may equal Capacity, since it is one more than the highest index; only Capacity + 1
    // is out of range.
    EXPECT_THROW(table.setPairCount(ColorItemTable::Capacity + 1), std::out_of_range);
    EXPECT_NO_THROW(table.setPairCount(ColorItemTable::Capacity));
}

TEST(BuildColorItemTable, EmptyLinesKeepWhatAnEarlierBuildWrote) {
    ColorItemTable table;
    mapgen::BuildColorItemTable(table, {"1", "2", "3"}, {"10", "20", "30"});
    // Pair 0 keeps both old values (1, 10). Pair 1 takes the new item 7 and keeps colour 20. The
    // count drops from 3 to 2, which hides pair 2 from lookups without erasing its slot.
    mapgen::BuildColorItemTable(table, {"", "7"}, {"", ""});
    EXPECT_EQ(table.pairCount(), 2);
    EXPECT_EQ(testsupport::ItemForColor(table, 10), 1);
    EXPECT_EQ(testsupport::ItemForColor(table, 20), 7);
    EXPECT_EQ(testsupport::ItemForColor(table, 30), std::nullopt) << "pair 2 is beyond the count";
    EXPECT_EQ(table.item(2), 3);
    EXPECT_EQ(table.color(2), 30);
}

TEST(BuildColorItemTable, TakesAFullTable) {
    ColorItemTable table;
    Lines items(ColorItemTable::Capacity, "1");
    Lines colors(ColorItemTable::Capacity, "2");
    // The last pair gets values of its own, so the lookup below succeeds only if the highest slot
    // was filled and is counted.
    items.back() = "999";
    colors.back() = "5";
    mapgen::BuildColorItemTable(table, items, colors);
    EXPECT_EQ(table.pairCount(), ColorItemTable::Capacity);
    EXPECT_EQ(testsupport::ItemForColor(table, 5), 999);
}

// Unlike a bad line, too many lines are refused before the first slot is written. The count of 1
// and the pair (1, 2) of the earlier build therefore stay as they were.
TEST(BuildColorItemTable, RefusesMoreThanAThousandItemLinesBeforeWriting) {
    ColorItemTable table;
    mapgen::BuildColorItemTable(table, {"1"}, {"2"});
    const Lines items(ColorItemTable::Capacity + 1, "9");
    const Lines colors(ColorItemTable::Capacity + 1, "8");
    try {
        mapgen::BuildColorItemTable(table, items, colors);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The item list has 1001 lines; the colour-item table holds at most 1000 pairs");
    }
    EXPECT_EQ(table.pairCount(), 1);
    EXPECT_EQ(table.item(0), 1);
    EXPECT_EQ(table.color(0), 2);
    EXPECT_EQ(table.item(1), 0);
}

} // namespace
