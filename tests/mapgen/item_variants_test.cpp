/*
 * Exercises the text form of item variants, words of an item or item*weight set apart by blanks,
 * in both directions, and its loading into a colour and item table. Two case lists drive the
 * parsing: good lines are compared with the variants they give, bad lines with the exact text of
 * the runtime_error. The last two tests build the pairs of the table first, because the number of
 * pairs decides how many variant lines are read.
 */
#include "mapgen/item_variants.h"

#include "mapgen/color_item_table.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using mapgen::ItemVariant;
using mapgen::ItemVariants;
using mapgen::ParseVariantLine;

struct GoodLine {
    // Becomes part of the test's name, so it holds letters and digits only and is unique within
    // the suite.
    const char* name;
    const char* line;
    ItemVariants variants;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands in the namespace of
// GoodLine; without it a failure would show the struct's raw bytes.
void PrintTo(const GoodLine& c, std::ostream* os) {
    *os << c.name;
}

class GoodVariantLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodVariantLine, GivesItsVariants) {
    EXPECT_EQ(ParseVariantLine(GetParam().line), GetParam().variants);
}

// A word without a star weighs 1, so '4526*3 4527 4528*2' gives the weights 3, 1 and 2. A dollar
// sign marks a hexadecimal item: $10 is 16. Empty and blank lines are valid and give no variants.
INSTANTIATE_TEST_SUITE_P(
    Lines, GoodVariantLine,
    ::testing::Values(GoodLine{"Empty", "", {}}, GoodLine{"Blanks", " \t ", {}},
                      GoodLine{"OneItem", "4526", {{4526, 1}}},
                      GoodLine{"Weighted", "4526*3 4527 4528*2", {{4526, 3}, {4527, 1}, {4528, 2}}},
                      GoodLine{"TabsAndPadding", "\t4526*3\t\t-7  ", {{4526, 3}, {-7, 1}}},
                      GoodLine{"HexItemAsInTheItemList", "$10*1000000", {{16, 1000000}}},
                      GoodLine{"LeadingZeroWeight", "1*007", {{1, 7}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadLine {
    const char* name;
    const char* line;
    const char* message;
};

void PrintTo(const BadLine& c, std::ostream* os) {
    *os << c.name;
}

// 4295 words of weight 1000000: the last one takes the sum past 2^32 - 1.
const std::string& TooHeavyLine() {
    // BadLine keeps only a pointer to the characters, so the string has to outlive the cases; as a
    // function-local static it is also built on first use, in time for the suite's set-up before
    // main.
    static const std::string line = [] {
        std::string text;
        for (int i = 0; i < 4295; ++i) {
            text += "7*1000000 ";
        }
        return text;
    }();
    return line;
}

class BadVariantLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadVariantLine, NamesTheWordAtFault) {
    try {
        ParseVariantLine(GetParam().line);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadVariantLine,
    ::testing::Values(BadLine{"NotAnItem", "4526 grass", "'grass' is not an item"},
                      BadLine{"NoItemBeforeWeight", "*3", "'*3' is not an item"},
                      BadLine{"ItemOutOfRange", "4294967296", "'4294967296' is not an item"},
                      BadLine{"WeightZero", "4526*0", "'4526*0' has weight 0"},
                      BadLine{"WeightNotANumber", "4526*x", "'4526*x' has no valid weight"},
                      BadLine{"NegativeWeight", "4526*-1", "'4526*-1' has no valid weight"},
                      BadLine{"NoWeightAfterStar", "4526*",
                              "'4526*' has no valid weight (1 to 1000000)"},
                      BadLine{"WeightTooLarge", "4526*1000001",
                              "'4526*1000001' has no valid weight (1 to 1000000)"},
                      BadLine{"HugeWeight", "4526*99999999999999999999999",
                              "'4526*99999999999999999999999' has no valid weight (1 to 1000000)"},
                      BadLine{"TwoStars", "4526*2*2", "'4526*2*2' has no valid weight"},
                      BadLine{"TotalPastTheLimit", TooHeavyLine().c_str(),
                              "'7*1000000': the weights add up to more than 4294967295"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VariantLineText, ReadsBackAsTheSameVariants) {
    const ItemVariants variants{{4526, 3}, {4527, 1}, {-2, 1000000}};
    // A weight of 1 is written as the bare item.
    EXPECT_EQ(mapgen::VariantLineText(variants), "4526*3 4527 -2*1000000");
    EXPECT_EQ(ParseVariantLine(mapgen::VariantLineText(variants)), variants);
}

TEST(BuildTableVariants, ReadsTheLinesOfThePairsInUseOnly) {
    mapgen::ColorItemTable table;
    mapgen::BuildColorItemTable(table, {"1", "2"}, {"10", "20"});
    // The third line lies past the pairs and is not read, bad as it is.
    mapgen::BuildTableVariants(table, {"", "5*2 6", "bad"}, "ListVariant.txt");
    EXPECT_TRUE(table.variants(0).empty());
    EXPECT_EQ(table.variants(1), (ItemVariants{{5, 2}, {6, 1}}));
    EXPECT_TRUE(table.variants(2).empty());
}

TEST(BuildTableVariants, NamesTheLineAtFaultAndKeepsTheOldVariants) {
    mapgen::ColorItemTable table;
    mapgen::BuildColorItemTable(table, {"1", "2"}, {"10", "20"});
    mapgen::BuildTableVariants(table, {"7"}, "v.txt");
    try {
        // The first line is good and would turn 7 into 8; since the second fails, pair 0 must
        // still hold {7, 1} afterwards, so no line may take effect before the whole list has
        // parsed.
        mapgen::BuildTableVariants(table, {"8", "9*0"}, "v.txt");
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "v.txt:2: '9*0' has weight 0");
    }
    EXPECT_EQ(table.variants(0), (ItemVariants{{7, 1}}));
}

} // namespace
