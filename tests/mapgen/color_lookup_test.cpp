/*
 * Checks the lookup from a colour to its item against simpler ways of getting the same answer. A
 * lookup is built from a ColorItemTable; entryOf turns a colour into an index, or -1, from which
 * entryItem and entryPair give the item and the pair, while item goes straight to the item or
 * nullopt. When several pairs share a colour, the highest pair wins. A distance set on the table
 * before the lookup is built also lets colours close to an entry match, and entryOfAnswer leads
 * from such an answer back to the exact entry.
 */
#include "mapgen/color_lookup.h"

#include "mapgen/nearest_color_finder.h"

#include "tests/mapgen/scan_fixtures.h"
#include "tests/support/item_for_color.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>

namespace {

using mapgen::ColorItemTable;
using mapgen::ColorLookup;

TEST(ColorLookup, AgreesWithTheLinearWalkOnRandomTables) {
    // Fixed seeds make every run use the same tables and probes, and the failure message names the
    // seed to repeat.
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        const ColorItemTable table = mapgentest::RandomTable(random);
        const ColorLookup lookup(table);
        // The edges of the 24-bit colour range and of the 32-bit integer: 16777215 is 0xFFFFFF,
        // and the next value lies just outside.
        std::vector<std::int32_t> probes{0, -1, 16777215, 16777216, INT32_MIN, INT32_MAX};
        for (int k = 0; k < ColorItemTable::Capacity; ++k) {
            probes.push_back(table.color(k));
            // Probes the value just above each table colour. The addition is done unsigned because
            // INT32_MAX + 1 would be undefined in signed arithmetic.
            probes.push_back(
                static_cast<std::int32_t>(static_cast<std::uint32_t>(table.color(k)) + 1u));
            // Clears the top byte: a table colour of -1 becomes 16777215, a different colour that
            // must not match by its low 24 bits alone.
            probes.push_back(table.color(k) & 0xFFFFFF);
        }
        for (int i = 0; i < 1000; ++i) {
            probes.push_back(static_cast<std::int32_t>(random()));
        }
        for (const std::int32_t color : probes) {
            ASSERT_EQ(lookup.item(color), testsupport::ItemForColor(table, color))
                << "seed " << seed << ", colour " << color;
        }
    }
}

TEST(ColorLookup, OneEntryPerDistinctColourWithTheHighestPairsItem) {
    ColorItemTable table;
    // Pairs 0 and 2 share colour 255, so four pairs give three entries. The entry for 255 holds
    // item 3 from pair 2, not item 1 from pair 0.
    mapgen::BuildColorItemTable(table, {"1", "2", "3", "4"}, {"255", "0", "255", "-1"});
    const ColorLookup lookup(table);
    ASSERT_EQ(lookup.entryCount(), 3);
    EXPECT_EQ(lookup.entryOf(255), 0);
    EXPECT_EQ(lookup.entryItem(0), 3);
    EXPECT_EQ(lookup.entryItem(lookup.entryOf(0)), 2);
    EXPECT_EQ(lookup.entryItem(lookup.entryOf(-1)), 4);
    // The entry for -1 is compared as a full 32-bit value; cut to 24 bits it would equal 16777215
    // and match here.
    EXPECT_EQ(lookup.entryOf(16777215), -1);
}

// The pair an entry's item comes from, which names the colour (line k of the name list).
TEST(ColorLookup, EachEntryKnowsTheHighestPairOfItsColour) {
    ColorItemTable table;
    mapgen::BuildColorItemTable(table, {"1", "2", "3", "4"}, {"255", "0", "255", "-1"});
    const ColorLookup lookup(table);
    EXPECT_EQ(lookup.entryPair(lookup.entryOf(255)), 2);
    EXPECT_EQ(lookup.entryPair(lookup.entryOf(0)), 1);
    EXPECT_EQ(lookup.entryPair(lookup.entryOf(-1)), 3);
}

TEST(ColorLookup, FullTableOfDistinctColours) {
    ColorItemTable table;
    std::vector<std::string> items;
    std::vector<std::string> colors;
    for (int i = 0; i < ColorItemTable::Capacity; ++i) {
        items.push_back(std::to_string(i));
        // Multiples of 4099 are all distinct and leave gaps, so i * 4099 + 1 is a certain miss
        // right beside each hit.
        colors.push_back(std::to_string(i * 4099));
    }
    mapgen::BuildColorItemTable(table, items, colors);
    const ColorLookup lookup(table);
    EXPECT_EQ(lookup.entryCount(), ColorItemTable::Capacity);
    for (int i = 0; i < ColorItemTable::Capacity; ++i) {
        ASSERT_EQ(lookup.item(i * 4099), i);
        ASSERT_EQ(lookup.item(i * 4099 + 1), std::nullopt);
    }
}

TEST(ColorLookup, EmptyTableMatchesNothing) {
    ColorItemTable table;
    // Puts a colour into a slot without adding a pair; that alone must create no entry, so 5 stays
    // unmatched.
    table.setColor(0, 5);
    const ColorLookup lookup(table);
    EXPECT_EQ(lookup.entryCount(), 0);
    EXPECT_EQ(lookup.item(0), std::nullopt);
    EXPECT_EQ(lookup.item(5), std::nullopt);
}

// With a nearest distance, an unmatched colour takes the item of the colour that the finder (and
// so the colour report) calls nearest exactly when that lies within the distance; the answers of
// the many colours kept as the hash grows stay right, and exact colours keep their entries.
TEST(ColorLookup, NearestColoursFollowTheFinderWithinTheDistance) {
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        std::mt19937 random(seed);
        const ColorItemTable exact = mapgentest::RandomTable(random);
        ColorItemTable table = exact;
        table.setNearest(30.5); // squares up to 930
        // Built without a distance, so it tells which probes match exactly and must keep the same
        // index in the other lookup.
        const ColorLookup plain(exact);
        const ColorLookup lookup(table);
        const mapgen::NearestColorFinder finder(table);
        // Each entry has room for two answers, one for an exact match and one for a nearest match.
        ASSERT_EQ(lookup.answerCount(), 2 * lookup.entryCount());
        std::vector<image::ColorValue> colors;
        for (int i = 0; i < 300000; ++i) {
            colors.push_back(static_cast<image::ColorValue>(random() & 0xFFFFFF));
        }
        // Twice over: the second time every answer comes from the hash.
        for (int pass = 0; pass < 2; ++pass) {
            for (const image::ColorValue color : colors) {
                const int answer = lookup.entryOf(color);
                if (plain.entryOf(color) >= 0) {
                    ASSERT_EQ(answer, plain.entryOf(color)) << color;
                    continue;
                }
                const auto nearest = finder.nearest(color);
                // The finder may name a colour farther away than the table's distance, so the
                // limit is applied here.
                if (!nearest || nearest->distance > 30.5) {
                    ASSERT_EQ(answer, -1) << "seed " << seed << ", colour " << color;
                    continue;
                }
                ASSERT_TRUE(lookup.isNearest(answer)) << color;
                ASSERT_EQ(lookup.entryItem(answer), *lookup.item(nearest->color)) << color;
                ASSERT_EQ(lookup.entryOfAnswer(answer), lookup.entryOf(nearest->color)) << color;
            }
        }
    }
}

TEST(ColorLookup, ADistanceMatchesWhatLiesAtItExactly) {
    ColorItemTable table;
    mapgen::BuildColorItemTable(table, {"7"}, {"0"});
    // Lies at distance 5 from the single table colour 0, as 9 + 16 = 25. So 4.999 misses, while 5
    // itself matches because the limit is inclusive.
    const image::ColorValue atFive = image::MakeColorValue(3, 4, 0);
    for (const auto& [distance, item] : std::vector<std::pair<double, std::optional<std::int32_t>>>{
             {0, std::nullopt}, {4.999, std::nullopt}, {5, 7}, {5.001, 7}}) {
        table.setNearest(distance);
        EXPECT_EQ(ColorLookup(table).item(atFive), item) << distance;
    }
    EXPECT_THROW(table.setNearest(-1), std::out_of_range);
}

} // namespace
