#pragma once

#include "image/bitmap.h"
#include "mapgen/color_item_table.h"
#include "mapgen/color_lookup.h"
#include "mapgen/map_placement.h"
#include "mapgen/tile_counts.h"
#include "mapgen/tile_line.h"
#include "mapgen/transparent_mode.h"
#include "mapgen/variant_items.h"
#include "mapgen/variant_settings.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mapgen {

// One run's scan of a picture into tile lines. Made from the table after the run's build; rows may
// then be scanned in any portions, and the counters cover everything scanned so far.
class TileScanner {
public:
    // Takes the text of scanned rows piece by piece, in order; a piece is valid during the call.
    using TextSink = std::function<void(std::string_view piece)>;

    // Text is handed out in pieces of up to `pieceBytes` (raised to what one line needs); the tiles
    // lie where `placement` puts them (what CheckPlacement throws otherwise). A pair with variants
    // gives each pixel the one that the placement's floor, `variantSeed` and its place pick.
    explicit TileScanner(const ColorItemTable& table,
                         TransparentMode transparent = TransparentMode::Convert,
                         std::size_t pieceBytes = DefaultPieceBytes,
                         const MapPlacement& placement = {}, std::uint64_t variantSeed = 0);

    // Appends to `out`, in scan order, the tile line of every pixel of rows [firstRow, endRow)
    // whose colour is in the table, but for fully transparent pixels when they are skipped, each
    // followed by CR LF. Throws std::out_of_range unless
    // 0 <= firstRow <= endRow <= bitmap.height().
    void scanRows(const image::Bitmap& bitmap, int firstRow, int endRow, std::string& out);
    // As above, handing the text to `sink` in pieces of up to pieceBytes() instead, each of whole
    // lines and none empty.
    void scanRows(const image::Bitmap& bitmap, int firstRow, int endRow, const TextSink& sink);
    static constexpr std::size_t DefaultPieceBytes = 64 * 1024;
    std::size_t pieceBytes() const { return m_pieceBytes; }

    std::uint64_t pixelCount() const { return m_pixelCount; }
    std::uint64_t tileCount() const { return m_tileCount; }
    std::uint64_t unmatchedCount() const { return m_pixelCount - m_tileCount - m_skippedCount; }
    std::uint64_t skippedCount() const { return m_skippedCount; }
    // Tiles per item number, for every item that some colour in the table yields, 0 included.
    std::map<std::int32_t, std::uint64_t> tilesPerItem() const;
    // Tiles of colours that no pair holds, matched by their nearest pair colour.
    std::uint64_t nearestTileCount() const;
    TileCounts counts() const {
        return {m_pixelCount, m_tileCount, tilesPerItem(), m_skippedCount, nearestTileCount()};
    }

private:
    // The end of a tile line, its item's part and CR LF; fixed for an entry of the lookup without
    // variants and for each variant. An entry with variants carries its choice among them (see
    // VariantItems), its total weight not 0, so that the scan finds what it needs in one place.
    struct LineEnd {
        char text[48];
        std::uint32_t length;
        std::uint32_t variantTotal;
        std::uint32_t firstRoll;
        std::int32_t choice;
    };
    LineEnd lineEndOf(std::int32_t item, std::int32_t choice) const;

    // A column's part padded to a fixed size, with its length in the last byte.
    struct ColumnPart {
        char text[15];
        std::uint8_t length;
    };

    // The scan of rows whose bounds are checked; skipping transparent pixels has its own copy so
    // that the usual scan pays nothing for it, and so has a scan whose column parts are made
    // once for the picture's width.
    template <bool SkipTransparent, bool MadeColumns>
    void scanCheckedRows(const image::Bitmap& bitmap, int firstRow, int endRow,
                         const TextSink& sink);
    template <bool SkipTransparent>
    void scanCheckedRows(const image::Bitmap& bitmap, int firstRow, int endRow,
                         const TextSink& sink);
    // Makes the column parts of a picture `width` pixels wide when each fits a ColumnPart; false,
    // leaving none, otherwise.
    bool makeColumnParts(int width);

    ColorLookup m_lookup;
    TileLine m_line;
    TransparentMode m_transparent;
    VariantItems m_variants;
    std::vector<LineEnd> m_lineEnds;
    std::vector<LineEnd> m_variantEnds;
    std::vector<ColumnPart> m_columnParts;   // by column, for the width last scanned
    std::vector<std::uint64_t> m_entryTiles; // by answer, with variants or not
    std::vector<std::uint64_t> m_variantTiles;
    // Lines are formatted here and handed out in large pieces.
    std::size_t m_pieceBytes;
    std::unique_ptr<char[]> m_buffer;
    // Kept across rows and calls.
    LastColor m_lastColor;
    std::uint64_t m_pixelCount = 0;
    std::uint64_t m_tileCount = 0;
    std::uint64_t m_skippedCount = 0;
};

} // namespace mapgen
