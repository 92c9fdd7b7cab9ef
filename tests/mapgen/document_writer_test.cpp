#include "mapgen/document_writer.h"

#include "tests/mapgen/scan_fixtures.h"
#include "tests/support/default_table.h"
#include "util/write_pieces.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Writing portion by portion gives the bytes of writing at once, for documents whose tile
// segments span several bands, have no lines, or stand between text parts.
struct WriterCase {
    const char* name;
    int width;
    int height;
    bool matched;
    bool textAfterTiles;
};

void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.name;
}

class PortionByPortion : public ::testing::TestWithParam<WriterCase> {};

TEST_P(PortionByPortion, GivesTheBytesOfTheWholeWrite) {
    const WriterCase& c = GetParam();
    const mapgen::ColorItemTable table = testsupport::DefaultTable();
    image::Bitmap picture(c.width, c.height, c.matched ? 13369395 : 12345);
    picture.setPixel(c.width - 1, c.height - 1, 26112);
    mapgen::MapDocument document = mapgen::CompletedMapDocument(picture, table);
    if (c.textAfterTiles) {
        document.appendLine("after");
    }
    std::string whole;
    std::vector<int> wholeProgress;
    const mapgen::TileCounts wholeCounts =
        document.write([&](std::string_view piece) { whole.append(piece); },
                       [&](int rows) { wholeProgress.push_back(rows); });

    // Pieces of the size a pipe takes, and of the size a file takes.
    for (const std::size_t pieceBytes : {util::StreamWritePieceBytes, util::FileWritePieceBytes}) {
        SCOPED_TRACE("pieces of " + std::to_string(pieceBytes) + " bytes");
        std::vector<int> progress;
        mapgen::DocumentWriter writer(
            document, [&](int rows) { progress.push_back(rows); }, pieceBytes);
        std::string portions;
        int count = 0;
        while (writer.writeNext([&](std::string_view piece) { portions.append(piece); })) {
            ++count;
        }
        EXPECT_EQ(portions, whole);
        EXPECT_EQ(progress, wholeProgress);
        EXPECT_EQ(writer.counts().pixels, static_cast<std::uint64_t>(c.width) * c.height);
        EXPECT_EQ(writer.counts().tilesPerItem, wholeCounts.tilesPerItem);
        // The header, each band and the footer come one at a time.
        EXPECT_GE(count, static_cast<int>(progress.size()) + 2);
        EXPECT_FALSE(
            writer.writeNext([](std::string_view) { FAIL() << "nothing is left to write"; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, PortionByPortion,
                         ::testing::Values(WriterCase{"OneBand", 3, 2, true, false},
                                           WriterCase{"SeveralBands", 16384, 20, true, false},
                                           WriterCase{"OnlyTheLastPixelMatched", 16384, 20, false,
                                                      true},
                                           WriterCase{"TextAfterTiles", 5, 4, true, true},
                                           WriterCase{"ManyBands", 4096, 300, true, false},
                                           // Bands of one row, each many pieces long.
                                           WriterCase{"RowsWiderThanABand", 70000, 3, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save that is cancelled, or whose disk fills, stops the writer at any band.
TEST(DocumentWriterTest, AWriterStopsAtAnyBand) {
    const mapgen::ColorItemTable table = testsupport::DefaultTable();
    const mapgen::MapDocument document =
        mapgen::CompletedMapDocument(image::Bitmap(4096, 300, 13369395), table);
    for (const int portions : {1, 2, 3, 10, 20}) {
        mapgen::DocumentWriter writer(document, {}, util::FileWritePieceBytes);
        for (int portion = 0; portion < portions; ++portion) {
            ASSERT_TRUE(writer.writeNext([](std::string_view) {}));
        }
    }
    int written = 0;
    EXPECT_THROW(document.write(
                     [&](std::string_view) {
                         if (++written == 5) {
                             throw std::runtime_error("No space left on device");
                         }
                     },
                     {}, util::FileWritePieceBytes),
                 std::runtime_error);
}

} // namespace
