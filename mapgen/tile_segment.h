#pragma once

#include "image/bitmap.h"
#include "mapgen/color_item_table.h"
#include "mapgen/color_lookup.h"
#include "mapgen/map_placement.h"
#include "mapgen/tile_counts.h"
#include "mapgen/tile_line.h"
#include "mapgen/tile_scanner.h"
#include "mapgen/transparent_mode.h"
#include "mapgen/variant_items.h"
#include "util/line_source.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mapgen {

// The tile lines of one run, made on demand: one line for every pixel of the picture whose colour
// is in the table (fully transparent pixels left out when they are skipped), in scan order. It
// keeps a snapshot of the picture (sharing its pixels), the table as it was for the run, and an
// index of how many tiles and bytes come before each row, so that line i is found by a search over
// rows and a walk of one row.
//
// The index is built row by row by the run's scan (indexNextRow), or whole on the first question
// that needs it; writing the lines out needs none.
class TileSegment : public util::LineSource {
public:
    // Told the number of rows written so far.
    using RowProgress = std::function<void(int rowsDone)>;

    // The tiles lie where `placement` puts them; throws what CheckPlacement throws for it (the
    // picture's reach is the caller's to check). A pair with variants gives each pixel the one
    // that the placement's floor, `variantSeed` and the pixel's place pick.
    TileSegment(image::Bitmap picture, const ColorItemTable& table,
                TransparentMode transparent = TransparentMode::Convert,
                const MapPlacement& placement = {}, std::uint64_t variantSeed = 0);

    const image::Bitmap& picture() const { return m_picture; }
    const ColorItemTable& table() const { return m_table; }
    TransparentMode transparentMode() const { return m_transparent; }
    const MapPlacement& placement() const { return m_placement; }
    std::uint64_t variantSeed() const { return m_variantSeed; }
    int indexedRows() const { return static_cast<int>(m_tilesBefore.size()) - 1; }
    // Scans the next row of the picture into the index. Precondition: indexedRows() < height.
    void indexNextRow() { indexRow(); }

    std::size_t lineCount() const override;
    std::string_view line(std::size_t index) const override;
    std::size_t lineLength(std::size_t index) const override;
    std::size_t longestLine() const override { return m_longestLine; }
    std::uint64_t lineStart(std::size_t index) const override;
    std::size_t lineAt(std::uint64_t offset) const override;
    void write(const Sink& sink) const override { write(sink, {}); }

    // Writes the lines, joined by CR LF, band by band of rows (see TileBandWriter), telling
    // `progress` after each band; the sink gets pieces of up to `pieceBytes`.
    TileCounts write(const Sink& sink, const RowProgress& progress,
                     std::size_t pieceBytes = TileScanner::DefaultPieceBytes) const;

    // The most tiles of one row held decoded at a time (16 bytes each), so that a question about a
    // very wide picture's row costs a bounded amount of memory.
    static constexpr std::size_t DecodedTiles = 65536;

private:
    // A run of at most DecodedTiles matched pixels of one row, from its tile `first` (counted in
    // the row) on, and where their lines start, relative to the row's first line.
    struct DecodedRow {
        int y = -1;
        std::size_t first = 0;
        std::vector<std::uint32_t> columns;
        std::vector<int> entries;
        std::vector<std::uint64_t> starts;

        bool holds(int row, std::size_t inRow) const {
            return y == row && inRow >= first && inRow - first < columns.size();
        }
    };

    void indexRow() const;
    void completeIndex() const;
    // Tile line `index` as the decoded run of its row that holds it, and its place in that run.
    struct TileInRow {
        const DecodedRow& row;
        std::size_t inRow;
    };
    TileInRow tileOfLine(std::size_t index) const;
    // The run of row `y` that starts at the last multiple of DecodedTiles whose tile is `before`
    // the target: a predicate of (tile in the row, its line's start in the row).
    template <typename Before> const DecodedRow& decodedRun(int y, Before&& before) const;
    std::size_t lengthOf(std::uint32_t column, int y, int entry) const;
    // The item's part of the line of the pixel at (column, y) of lookup answer `entry`.
    const std::string& itemPartOf(int entry, std::uint32_t column, int y) const {
        const int choice = m_variants.choiceOf(entry);
        if (choice < 0) {
            return m_itemParts[static_cast<std::size_t>(entry)];
        }
        return m_variantParts[m_variants.pick(choice, column, static_cast<std::uint32_t>(y))];
    }
    // The lookup entry of a pixel, -1 for none, as the run's mode makes it.
    int entryOfPixel(std::uint32_t pixel, LastColor& last) const {
        if (m_skipTransparent && image::Bitmap::IsTransparent(pixel)) {
            return -1;
        }
        return m_lookup.entryOfPixel(pixel, last);
    }

    image::Bitmap m_picture;
    ColorItemTable m_table;
    ColorLookup m_lookup;
    TransparentMode m_transparent;
    bool m_skipTransparent;
    MapPlacement m_placement;
    std::uint64_t m_variantSeed;
    TileLine m_tileLine;
    VariantItems m_variants;
    std::vector<std::string> m_itemParts;    // of the tile lines, by lookup answer
    std::vector<std::string> m_variantParts; // by variant
    std::size_t m_longestLine = 0;

    // The index: entry r is the count before row r; one more entry than rows indexed.
    mutable std::vector<std::uint64_t> m_tilesBefore{0};
    mutable std::vector<std::uint64_t> m_bytesBefore{0};
    mutable LastColor m_lastColor;

    mutable DecodedRow m_row;
    mutable std::string m_line;
};

} // namespace mapgen
