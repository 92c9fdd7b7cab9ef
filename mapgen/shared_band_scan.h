#pragma once

#include "image/bitmap.h"
#include "mapgen/color_item_table.h"
#include "mapgen/tile_counts.h"
#include "mapgen/tile_scanner.h"
#include "mapgen/transparent_mode.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace mapgen {

// Shares the scan of a picture's bands between the writing thread and a thread of its own. The
// two take turns of a few rows each, and each hands the text of its turn to the sink itself, in
// order, so that the text is written from the caches of the processor that made it: while one
// writes, the other scans its next turn ahead.
class SharedBandScan {
public:
    // The writing thread scans with `scanner`; the thread of its own, started at once, with a
    // scanner of its own made from `table` and `transparent`. `scanner` and `picture` must outlive
    // this object. Throws std::system_error when no thread can be had.
    SharedBandScan(const image::Bitmap& picture, TileScanner& scanner, const ColorItemTable& table,
                   TransparentMode transparent, int bandRows, int turnRows);
    // Stops the other thread at its next piece, or once it has scanned its turn, and waits for it.
    ~SharedBandScan();
    SharedBandScan(const SharedBandScan&) = delete;
    SharedBandScan& operator=(const SharedBandScan&) = delete;

    // Hands the text of the next band to `sink` piece by piece, from both threads, one at a time
    // and in scan order, every piece whole lines, each ending with CR LF; returns once the band is
    // written. Throws what the sink threw on either thread; writes nothing when no band is left.
    void writeBand(const TileScanner::TextSink& sink);
    // What the scans of the bands written so far met, on both threads.
    TileCounts counts() const;

private:
    // Text scanned ahead of its turn to write, kept until the turn comes.
    struct Held {
        std::unique_ptr<char[]> text;
        std::size_t size = 0;
    };

    void scanOnOwnThread();
    // Takes the next turn that no thread has taken when it comes before `endTurn`; false when
    // none is left or the scan is to stop.
    bool takeTurn(int endTurn, int& turn);
    // Scans turn `turn` with `scanner` and writes it once its turn has come; false when the scan
    // is to stop.
    bool scanTurn(int turn, TileScanner& scanner, Held& held);
    // Writes `lines` of turn `turn` at once when it is the turn to write and nothing is held before
    // them, holds them when there is room, and otherwise waits for the turn.
    void add(int turn, std::string_view lines, Held& held);
    // Waits until turn `turn` is to be written, with its band open; false when the scan is to stop.
    bool waitForTurn(int turn);
    bool isTurnToWrite(int turn) const;
    void writeHeld(Held& held);
    int bandOf(int turn) const { return turn / m_turnsPerBand; }
    // The turns of bands before `band`.
    int firstTurnOf(int band) const;

    const image::Bitmap& m_picture;
    TileScanner& m_scanner;
    TileScanner m_ownScanner;
    const int m_bandRows;
    const int m_turnRows;
    const int m_turnsPerBand;
    const int m_turns;
    Held m_held;
    Held m_ownHeld;
    int m_bandsWritten = 0; // by writeBand, on the writing thread only

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_nextTurn = 0;     // the first turn that neither thread has taken
    int m_turnsWritten = 0; // the turns whose text the sink has had
    int m_openBand = -1;    // the band that writeBand is writing, -1 between calls
    const TileScanner::TextSink* m_sink = nullptr; // writeBand's, while a band is open
    bool m_stop = false;
    std::exception_ptr m_failure;

    std::thread m_thread; // last, so that it starts once the members it uses are made
};

} // namespace mapgen
