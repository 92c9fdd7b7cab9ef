/*
 * Passes text from a scanning thread to a writing caller through a ring of pieces. m_filled and
 * m_taken count upwards, and their remainders by RingPieces pick the piece being filled and the
 * one being written. The mutex guards the counts and flags; text is copied and written outside it,
 * since a piece belongs to one side at a time. The caller runs writeBand once per band.
 */
#include "mapgen/band_scan_ahead.h"

#include <algorithm>
#include <cstring>

namespace mapgen {

static_assert(BandScanAhead::PieceBytes >= TileScanner::MaxPieceBytes,
              "a piece of the scanner must fit in an empty piece of the ring");

BandScanAhead::BandScanAhead(const image::Bitmap& picture, TileScanner& scanner, int bandRows)
    : m_picture(picture), m_scanner(scanner), m_bandRows(bandRows),
      m_thread([this] { scanBands(); }) {}

BandScanAhead::~BandScanAhead() {
    {
        // Set under the lock, so that a scan about to wait cannot miss it.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void BandScanAhead::scanBands() {
    try {
        for (int first = 0; first < m_picture.height(); first += m_bandRows) {
            bool stopped = false;
            // After a stop the callback drops the rest of the band, as it has no way to end
            // scanRows early.
            m_scanner.scanRows(m_picture, first, std::min(first + m_bandRows, m_picture.height()),
                               [&](std::string_view lines) { stopped = stopped || !add(lines); });
            if (stopped || !handOver(true)) {
                return;
            }
        }
    } catch (...) {
        std::lock_guard lock(m_mutex);
        m_failure = std::current_exception();
    }
    {
        std::lock_guard lock(m_mutex);
        m_scanEnded = true;
    }
    m_changed.notify_all();
}

bool BandScanAhead::add(std::string_view lines) {
    // Pieces end where the scanner's do, at the end of a line.
    if (PieceBytes - m_ring[m_filled % RingPieces].size < lines.size() && !handOver(false)) {
        return false;
    }
    Piece& piece = m_ring[m_filled % RingPieces];
    std::memcpy(piece.text.get() + piece.size, lines.data(), lines.size());
    piece.size += lines.size();
    return true;
}

bool BandScanAhead::handOver(bool endsBand) {
    std::unique_lock lock(m_mutex);
    m_ring[m_filled % RingPieces].endsBand = endsBand;
    ++m_filled;
    m_changed.notify_all();
    // With 8 pieces handed over and none taken, piece 8 % 8 = 0 still waits to be written; once it
    // is taken, the scan may refill it.
    m_changed.wait(lock, [&] { return m_stop || m_filled - m_taken < RingPieces; });
    if (m_stop) {
        return false;
    }
    Piece& next = m_ring[m_filled % RingPieces];
    next.size = 0;
    next.endsBand = false;
    return true;
}

void BandScanAhead::writeBand(const TileScanner::TextSink& sink) {
    for (;;) {
        const Piece* piece = nullptr;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_filled > m_taken || m_scanEnded; });
            // A failure surfaces after the pieces handed over before it have been written; the
            // piece being filled when it struck is not delivered.
            if (m_filled == m_taken) {
                if (m_failure) {
                    std::rethrow_exception(m_failure);
                }
                return;
            }
            piece = &m_ring[m_taken % RingPieces];
        }
        if (piece->size > 0) {
            sink(std::string_view(piece->text.get(), piece->size));
        }
        const bool bandEnded = piece->endsBand;
        {
            std::lock_guard lock(m_mutex);
            // Counted after the sink returns, since from here the scan may overwrite the piece,
            // its endsBand flag included.
            ++m_taken;
        }
        m_changed.notify_all();
        if (bandEnded) {
            return;
        }
    }
}

} // namespace mapgen
