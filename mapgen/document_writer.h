#pragma once

#include "mapgen/map_document.h"
#include "mapgen/tile_band_writer.h"
#include "mapgen/tile_counts.h"
#include "mapgen/tile_segment.h"

#include <cstddef>
#include <optional>

namespace mapgen {

// Writes a map document a portion at a time, in the order and with the bytes of
// MapDocument::write: each call writes the next text part or the next band of rows of a tile
// segment, so that a consumer taking the text at its own pace asks for it as it goes. The
// document must outlive the writer and stay unchanged meanwhile.
class DocumentWriter {
public:
    // `progress` hears the rows written of the tile segments so far, all of them together, after
    // each band; the sink gets pieces of up to `pieceBytes`.
    explicit DocumentWriter(const MapDocument& document, TileSegment::RowProgress progress = {},
                            std::size_t pieceBytes = TileScanner::DefaultPieceBytes);

    // Writes the next portion to `sink`; false, writing nothing, once the document is written.
    bool writeNext(const util::LineSource::Sink& sink);
    // What the tile segments written so far met.
    TileCounts counts() const { return m_counts; }

private:
    void finishTiles();

    const MapDocument& m_document;
    TileSegment::RowProgress m_progress;
    std::size_t m_pieceBytes;
    std::size_t m_part = 0;
    // A line break goes between the lines of consecutive parts; a tile segment has lines exactly
    // when it writes bytes, as no tile line is empty.
    bool m_linesBefore = false;
    bool m_tilesStarted = false;
    int m_rowsBefore = 0; // of the tile segments written
    std::optional<TileBandWriter> m_tiles;
    TileCounts m_counts;
};

} // namespace mapgen
