/*
 * Walks the document's parts, writing one text part or one band of tiles per call and keeping its
 * place between calls. A TileBandWriter lives only while its segment is being written; finishTiles
 * then folds its counts and rows into the totals and moves on.
 */
#include "mapgen/document_writer.h"

#include "util/line_source.h"

namespace mapgen {

DocumentWriter::DocumentWriter(const MapDocument& document, TileSegment::RowProgress progress,
                               std::size_t pieceBytes)
    : m_document(document), m_progress(std::move(progress)), m_pieceBytes(pieceBytes) {}

bool DocumentWriter::writeNext(const util::LineSource::Sink& sink) {
    // A segment with no band left writes nothing, so the loop goes on to the next part within the
    // same call instead of returning false early.
    while (m_part < m_document.m_parts.size()) {
        const MapDocument::Part& part = m_document.m_parts[m_part];
        if (part.text) {
            if (m_linesBefore) {
                sink(util::LineBreak);
            }
            part.text->write(sink);
            m_linesBefore = true;
            ++m_part;
            return true;
        }
        if (!m_tiles) {
            m_tiles.emplace(*part.tiles, m_pieceBytes);
            m_tilesStarted = false;
        }
        const bool wrote = m_tiles->writeBand([&](std::string_view piece) {
            // The break waits for the segment's first piece, so a segment without tile lines
            // leaves no blank line behind.
            if (!m_tilesStarted && m_linesBefore) {
                sink(util::LineBreak);
            }
            m_tilesStarted = true;
            sink(piece);
        });
        if (wrote) {
            if (m_progress) {
                m_progress(m_rowsBefore + m_tiles->rowsDone());
            }
            return true;
        }
        finishTiles();
    }
    return false;
}

void DocumentWriter::finishTiles() {
    // Counts are merged only here, so counts() leaves out a segment still in progress. The band
    // writer is read before the reset destroys it.
    const TileCounts met = m_tiles->counts();
    m_counts.pixels += met.pixels;
    m_counts.tiles += met.tiles;
    m_counts.skipped += met.skipped;
    m_counts.nearest += met.nearest;
    for (const auto& [item, tiles] : met.tilesPerItem) {
        m_counts.tilesPerItem[item] += tiles;
    }
    m_linesBefore = m_linesBefore || m_tilesStarted;
    m_rowsBefore += m_tiles->rowsDone();
    m_tiles.reset();
    ++m_part;
}

} // namespace mapgen
