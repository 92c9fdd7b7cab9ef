#pragma once

#include "image/bitmap.h"
#include "mapgen/tile_scanner.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace mapgen {

// Scans a picture's bands of rows on a thread of its own while the caller writes out the text
// scanned before, so that on a machine of several cores scanning and writing overlap. The text
// goes across in a ring of a few pieces small enough to stay in the processors' caches.
class BandScanAhead {
public:
    // Starts scanning at once with `scanner`, which the thread uses alone until every band has
    // been written; both must outlive this object.
    BandScanAhead(const image::Bitmap& picture, TileScanner& scanner, int bandRows);
    // Stops the thread at its next hand-over, or once the band it is scanning ends.
    ~BandScanAhead();

    // Hands the text of the next band to `sink` piece by piece as it is scanned, every piece
    // whole lines, each ending with CR LF. Throws what the scan threw; writes nothing when no
    // band is left.
    void writeBand(const TileScanner::TextSink& sink);

    static constexpr std::size_t PieceBytes = 256 * 1024;
    static constexpr std::size_t RingPieces = 8;

private:
    struct Piece {
        std::unique_ptr<char[]> text{new char[PieceBytes]};
        std::size_t size = 0;
        bool endsBand = false; // the last piece of its band, which may be empty
    };

    void scanBands();
    // Copies `lines` into the piece being filled, first handing that piece over when they do not
    // fit; false when the scan is to stop.
    bool add(std::string_view lines);
    // Hands the piece being filled over to the caller and waits until the next one is free;
    // false when the scan is to stop.
    bool handOver(bool endsBand);

    const image::Bitmap& m_picture;
    TileScanner& m_scanner;
    const int m_bandRows;
    std::array<Piece, RingPieces> m_ring;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_filled = 0; // pieces handed over by the scan
    std::size_t m_taken = 0;  // pieces written out by the caller
    bool m_stop = false;
    bool m_scanEnded = false;
    std::exception_ptr m_failure;

    std::thread m_thread; // last, so that it starts once the members it uses are made
};

} // namespace mapgen
