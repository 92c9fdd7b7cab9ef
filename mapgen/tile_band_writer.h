#pragma once

#include "mapgen/tile_counts.h"
#include "mapgen/tile_scanner.h"
#include "util/line_source.h"

#include <cstddef>

namespace mapgen {

class TileSegment;

// Writes a tile segment's lines, joined by CR LF, a band of rows at a time, for a consumer that
// takes the text at its own pace. The segment must outlive the writer.
class TileBandWriter {
public:
    // The sink gets pieces of up to `pieceBytes`.
    explicit TileBandWriter(const TileSegment& tiles,
                            std::size_t pieceBytes = TileScanner::DefaultPieceBytes);

    // Writes the next band's lines (after a CR LF when lines came before); false, writing
    // nothing, when every row is written.
    bool writeBand(const util::LineSource::Sink& sink);
    int rowsDone() const { return m_nextRow; }
    // What the rows written met.
    TileCounts counts() const { return m_scanner.counts(); }

private:
    const TileSegment& m_tiles;
    TileScanner m_scanner;
    int m_bandRows;
    int m_nextRow = 0;
    bool m_pendingBreak = false;
};

} // namespace mapgen
