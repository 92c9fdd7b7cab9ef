#include "mapgen/tile_band_writer.h"

#include "mapgen/band_rows.h"
#include "mapgen/tile_segment.h"
#include "util/line_break.h"

#include <algorithm>

namespace mapgen {

TileBandWriter::TileBandWriter(const TileSegment& tiles, std::size_t pieceBytes)
    : m_tiles(tiles), m_scanner(tiles.table(), tiles.transparentMode(), pieceBytes,
                                tiles.placement(), tiles.variantSeed()),
      m_bandRows(BandRows(tiles.picture().width())) {}

bool TileBandWriter::writeBand(const util::LineSource::Sink& sink) {
    const int height = m_tiles.picture().height();
    if (m_nextRow >= height) {
        return false;
    }
    const int end = std::min(height - m_nextRow, m_bandRows) + m_nextRow;
    // The scanner ends every line with CR LF; the last one is held back, as no line may follow.
    m_scanner.scanRows(m_tiles.picture(), m_nextRow, end, [&](std::string_view lines) {
        if (m_pendingBreak) {
            sink(util::LineBreak);
        }
        sink(lines.substr(0, lines.size() - util::LineBreak.size()));
        m_pendingBreak = true;
    });
    m_nextRow = end;
    return true;
}

} // namespace mapgen
