/*
 * Compares the fast ways of counting and listing a picture's colours with plain reference results
 * on large generated pictures. The fixture writes a picture and its lists to disk for the "colors"
 * command and keeps the same data in memory, where ColorReport makes the expected rows. The JSON,
 * CSV and table listings are then read back and matched row by row, and a limited listing must
 * equal the start of the full one. A separate test compares ColorTally with CountColors over
 * several numbers of threads and chunk sizes. Fixed seeds make the data the same in every run.
 */
#include "cli_runner.h"

#include "cli/color_tally.h"
#include "image/rgb_text.h"
#include "mapgen/color_item_table.h"
#include "reports/color_count.h"
#include "reports/color_report.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace clitest {
namespace {

using nlohmann::json;

// A listing of thousands of colours is made in blocks on several threads; it must say what the
// report of every colour says, in its order, across the joins of the blocks.
class ColorListingTest : public testing::Test, public CliRunner {
protected:
    void SetUp() override {
        std::uint32_t seed = 99;
        // The low bits of such a generator repeat after a few steps, so the lowest eight are
        // dropped; 24 bits remain, as many as a colour has.
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        lists::Lines items;
        lists::Lines colors;
        // Items run from -500 to 943 in steps of 37, so negative numbers of different widths are
        // listed too.
        for (int k = 0; k < 40; ++k) {
            items.push_back(std::to_string(k * 37 - 500));
            colors.push_back(std::to_string(next() & 0xFFFFFF));
        }
        m_lists = writeLists("lists", items, colors);
        mapgen::BuildColorItemTable(m_table, items, colors);

        // About 13000 colours with one to four pixels each, and some pixels of table colours.
        std::vector<image::ColorValue> pixels;
        for (int i = 0; i < Width * Height; ++i) {
            const std::uint32_t pick = next();
            pixels.push_back(pick % 50 == 0 ? std::stoi(colors[pick / 50 % colors.size()])
                                            : static_cast<image::ColorValue>(
                                                  (pick % 30000) * 0x9E3779B1u & 0xFFFFFFu));
        }
        m_picture = Picture(Width, Height, pixels);
        m_file = writePicture("many.bmp", m_picture);
        m_rows = cli::ColorReport(m_picture, m_table);
        // The tests mean little on a short list, so they depend on this size. A fatal failure in
        // SetUp keeps the test body from running.
        ASSERT_GT(m_rows.size(), 12000u);
    }

    // Runs the command on the fixture's picture and lists with `options` added. The status is
    // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    std::string listing(std::vector<std::string> options) const {
        std::vector<std::string> args{"colors", m_file, "--lists", m_lists};
        args.insert(args.end(), options.begin(), options.end());
        const RunResult result = run(args);
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    }

    static constexpr int Width = 160;
    static constexpr int Height = 100;
    std::string m_lists;
    std::string m_file;
    mapgen::ColorItemTable m_table;
    image::Bitmap m_picture;
    std::vector<cli::ColorRow> m_rows;
};

TEST_F(ColorListingTest, JsonSaysWhatTheReportSays) {
    const json list = json::parse(listing({"--json"}));

    ASSERT_EQ(list.size(), m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const cli::ColorRow& row = m_rows[i];
        // Stays null for a row without a nearest colour; the key is expected in the object either
        // way.
        json nearest = nullptr;
        if (row.nearest) {
            nearest = {{"color", row.nearest->color},
                       {"rgb", image::RgbText(row.nearest->color)},
                       {"item", row.nearestItem},
                       {"distance", row.nearest->distance}};
        }
        // The report counts positions from 0 and the listing from 1, so a first pixel at firstX 0
        // is listed as x 1. The parentheses keep the macro from splitting the braced value at its
        // commas.
        ASSERT_EQ(list[i], (json{{"color", row.count.color},
                                 {"rgb", image::RgbText(row.count.color)},
                                 {"pixels", row.count.pixels},
                                 {"x", row.count.firstX + 1},
                                 {"y", row.count.firstY + 1},
                                 {"item", row.item ? json(*row.item) : json(nullptr)},
                                 {"nearest", nearest}}))
            << "row " << i;
    }
}

TEST_F(ColorListingTest, CsvAndTheTableSayTheSameInAlignedColumns) {
    std::istringstream csv(listing({"--csv"}));
    std::istringstream table(listing({}));
    std::string csvLine;
    std::string tableLine;
    std::getline(csv, csvLine);
    std::getline(table, tableLine);
    // The heading fixes where the item column starts for all rows below it.
    const std::size_t itemColumn = tableLine.find("Item");
    std::size_t count = 0;
    // The table is read only after a CSV line was found, so when the CSV ends first no table line
    // is lost, and a surplus one is still there for the last check.
    for (; std::getline(csv, csvLine) && std::getline(table, tableLine); ++count) {
        const cli::ColorRow& row = m_rows.at(count);
        std::ostringstream expected;
        expected << row.count.color << ',' << image::RgbText(row.count.color) << ','
                 << row.count.pixels << ',' << row.count.firstX + 1 << ',' << row.count.firstY + 1
                 << ',';
        if (row.item) {
            expected << *row.item;
        } else {
            expected << "unmatched";
        }
        // Only the start of the line is compared; what follows the item is left to the JSON test.
        ASSERT_EQ(csvLine.substr(0, expected.str().size()), expected.str()) << "row " << count;

        std::istringstream cells(tableLine);
        image::ColorValue color = 0;
        std::string rgb;
        std::uint64_t pixels = 0;
        // Extraction skips the padding. The colour's text is read just to get past it to the pixel
        // count.
        cells >> color >> rgb >> pixels;
        ASSERT_EQ(color, row.count.color) << "row " << count;
        ASSERT_EQ(pixels, row.count.pixels) << "row " << count;
        // Two blanks before the column and none at its start show that no wider cell to the left
        // has pushed the item out of line.
        ASSERT_EQ(tableLine.substr(itemColumn - 2, 2), "  ") << "row " << count;
        ASSERT_NE(tableLine[itemColumn], ' ') << "row " << count;
    }
    EXPECT_EQ(count, m_rows.size());
    EXPECT_FALSE(std::getline(csv, csvLine));
    EXPECT_FALSE(std::getline(table, tableLine));
}

TEST_F(ColorListingTest, ALimitBeyondOneBlockGivesTheFirstRowsOfTheWholeList) {
    const std::string whole = listing({"--csv"});
    const std::string part = listing({"--csv", "--limit", "5000"});

    std::size_t end = 0;
    // 5001 lines are the heading and 5000 rows. `end` moves to just past each line feed, so the
    // part compared includes the last one.
    for (int line = 0; line < 5001; ++line) {
        end = whole.find('\n', end) + 1;
    }
    EXPECT_EQ(part, whole.substr(0, end));
}

// A picture of over a million pixels is counted in parts, one a thread, and in chunks; runs of one
// colour cross the parts' ends, the chunks' and the rows'. Every count must be what a count in one
// piece gives.
TEST(ColorTallyTest, EveryNumberOfThreadsCountsWhatOneCountGives) {
    constexpr int Width = 1024;
    constexpr int Height = 1100;
    std::uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::vector<image::ColorValue> pixels;
    // About one draw in four asks for a run of 0 to 2999 pixels, up to nearly three rows of 1024;
    // the others add one pixel. The last run may go past the picture's end, so the pixels are cut
    // to size afterwards.
    while (pixels.size() < std::size_t{Width} * Height) {
        const auto color = static_cast<image::ColorValue>((next() % 5000) * 0x9E3779B1u & 0xFFFFFF);
        const std::uint32_t run = next() % 4 == 0 ? next() % 3000 : 1;
        pixels.insert(pixels.end(), run, color);
    }
    pixels.resize(std::size_t{Width} * Height);
    const image::Bitmap picture = Picture(Width, Height, pixels);
    const std::vector<cli::ColorCount> counted = cli::CountColors(picture);

    // A chunk of 1 << 18 pixels is exactly 256 rows, while 99991 is no multiple of the width and
    // so ends chunks in the middle of a row.
    for (const std::uint32_t chunk : {cli::ColorTally::ChunkPixels, 1u << 18, 99991u}) {
        for (const unsigned threads : {1u, 2u, 3u, 8u}) {
            cli::ColorTally tally(picture, threads, chunk);
            EXPECT_EQ(tally.pixels(), std::uint64_t{Width} * Height);
            // This has to hold before the loop below, which indexes the entries by the size of the
            // reference count.
            ASSERT_EQ(tally.distinct(), counted.size())
                << threads << " threads, chunks of " << chunk;
            const std::span<const cli::ColorTally::Entry> entries = tally.largest(counted.size());
            for (std::size_t i = 0; i < counted.size(); ++i) {
                const cli::ColorTally::Entry& entry = entries[i];
                // `first` is a pixel's index counted row by row: 2050 is x 2 in row 2, as 2 * 1024
                // = 2048. Comparing entry by entry also checks the order, including that of
                // colours with equal counts.
                ASSERT_EQ((cli::ColorCount{entry.color, entry.pixels,
                                           static_cast<int>(entry.first % Width),
                                           static_cast<int>(entry.first / Width)}),
                          counted[i])
                    << threads << " threads, chunks of " << chunk << ", colour " << i;
            }
        }
    }
}

} // namespace
} // namespace clitest
