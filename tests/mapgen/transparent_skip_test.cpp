/*
 * Checks that the Skip mode drops fully transparent pixels from the map document and shows them
 * white in the unmatched mask, while the default mode goes by their stored colours. Each random
 * run builds a table and a picture with holes, makes the expected document with a plain pixel
 * walk, and compares it with the document's streamed text, its single lines and their start
 * offsets. A small fixed picture covers the mask.
 */
#include "mapgen/map_document.h"
#include "mapgen/tile_segment.h"
#include "mapgen/unmatched_mask.h"
#include "scan_fixtures.h"
#include "tests/support/default_table.h"
#include "util/line_store.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using mapgen::TransparentMode;

// A random picture of the table's colours with about one pixel in four fully transparent.
image::Bitmap PictureWithHoles(std::mt19937& random, const mapgen::ColorItemTable& table, int width,
                               int height) {
    image::Bitmap picture = mapgentest::RandomPicture(random, table, width, height);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = picture.mutableRow(y);
        for (int x = 0; x < width; ++x) {
            if (random() % 4 == 0) {
                // Only the top byte, the alpha, is cleared; the colour below it stays, so the
                // default mode can still find the pixel's item.
                row[x] &= 0xFFFFFFu;
            }
        }
    }
    return picture;
}

// The picture's document made pixel by pixel, leaving out the fully transparent pixels.
std::string DocumentWithoutTransparent(const image::Bitmap& picture,
                                       const mapgen::ColorItemTable& table) {
    std::vector<std::string> lines{testsupport::Declaration, testsupport::MapTag};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const auto item = testsupport::ItemForColor(table, picture.pixel(x, y));
            if (item && !image::Bitmap::IsTransparent(picture.row(y)[x])) {
                lines.push_back(mapgentest::TileLine(x, y, *item));
            }
        }
    }
    lines.emplace_back("</map>");
    return testsupport::JoinCrLf(lines);
}

class TransparentSkip : public ::testing::TestWithParam<std::uint32_t> {};

// Skipping leaves out exactly the transparent pixels' tiles, written and asked for line by line;
// converting them keeps the document of their stored colours.
TEST_P(TransparentSkip, LeavesOutExactlyTheTransparentPixels) {
    std::mt19937 random(GetParam());
    const mapgen::ColorItemTable table = mapgentest::RandomTable(random);
    const image::Bitmap picture = PictureWithHoles(
        random, table, 1 + static_cast<int>(random() % 90), 1 + static_cast<int>(random() % 30));

    const mapgen::MapDocument skipped =
        mapgen::CompletedMapDocument(picture, table, TransparentMode::Skip);
    std::string written;
    // The pieces are joined in the order write hands them over and copied at once, as a
    // string_view owns no text.
    const mapgen::TileCounts counts =
        skipped.write([&written](std::string_view piece) { written.append(piece); }, {});
    const util::LineStore reference = [&] {
        util::LineStore store;
        store.setText(DocumentWithoutTransparent(picture, table));
        return store;
    }();

    EXPECT_EQ(written, reference.joined());
    // A wrong count ends the run here, before the loop could ask for a line past the end.
    ASSERT_EQ(skipped.lineCount(), reference.lineCount());
    for (std::size_t i = 0; i < reference.lineCount(); ++i) {
        ASSERT_EQ(skipped.line(i), reference.line(i)) << "line " << i;
        ASSERT_EQ(skipped.lineStart(i), reference.lineStart(i)) << "line " << i;
    }
    std::uint64_t transparent = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            transparent += image::Bitmap::IsTransparent(picture.row(y)[x]) ? 1 : 0;
        }
    }
    // A transparent pixel counts as skipped even when its colour has no item, so each pixel falls
    // into just one of tiles, unmatched and skipped.
    EXPECT_EQ(counts.skipped, transparent);
    EXPECT_EQ(counts.tiles + counts.unmatched() + counts.skipped, counts.pixels);
    EXPECT_EQ(mapgen::CompletedMapDocument(picture, table).text(),
              mapgentest::ReferenceDocument(picture, table));
}

// The end is exclusive, so seeds 1 to 40 run; GoogleTest numbers the cases from 0, so case 0 has
// seed 1.
INSTANTIATE_TEST_SUITE_P(RandomRuns, TransparentSkip, ::testing::Range(1u, 41u));

TEST(TransparentSkip, MaskShowsSkippedPixelsWhite) {
    const mapgen::ColorItemTable table = testsupport::DefaultTable();
    image::Bitmap picture(3, 1, 0); // black, the colour of item 101
    // Raw words are written so that the top byte is 0: this pixel is black like pixel 0 and
    // differs in alpha only.
    picture.mutableRow(0)[1] = 0x000000u;
    picture.mutableRow(0)[2] = 0x0000FFu; // transparent red, which no pair holds

    const image::Bitmap converted = mapgen::UnmatchedMask(picture, table);
    const image::Bitmap skipped = mapgen::UnmatchedMask(picture, table, TransparentMode::Skip);

    EXPECT_EQ(converted.pixel(1, 0), converted.pixel(0, 0));
    EXPECT_EQ(converted.pixel(2, 0), mapgen::UnmatchedMaskColor);
    EXPECT_EQ(skipped.pixel(0, 0), converted.pixel(0, 0));
    EXPECT_EQ(skipped.pixel(1, 0), 0xFFFFFF);
    EXPECT_EQ(skipped.pixel(2, 0), 0xFFFFFF);
}

} // namespace
