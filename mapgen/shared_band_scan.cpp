/*
 * Splits a picture's bands into numbered turns, which the writing thread and a second thread claim
 * from one counter, scan side by side and write in number order. writeBand opens a band with its
 * sink, works through its turns and closes it; the second thread loops over the turns of the whole
 * picture and waits while its turn's band is not open. One mutex guards the counters, the open
 * band, the stop flag and the failure.
 */
#include "mapgen/shared_band_scan.h"

#include "mapgen/band_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace mapgen {

namespace {

int TurnsOf(int height, int bandRows, int turnRows, int turnsPerBand) {
    if (height <= 0) {
        return 0;
    }
    // With 100 rows in bands of 32 and turns of 10, bands 0 to 2 take 4 turns each and the last,
    // of 4 rows, takes 1: 13 in all.
    const int lastBand = (height - 1) / bandRows;
    const int rowsOfLastBand = height - lastBand * bandRows;
    return lastBand * turnsPerBand + (rowsOfLastBand + turnRows - 1) / turnRows;
}

// Room for a turn's text, left unset, as text is copied over it.
std::unique_ptr<char[]> HeldRoom() {
    // std::make_unique<char[]> would zero the whole room first; a plain new[] of char does not.
    return std::unique_ptr<char[]>(new char[TurnBytes]);
}

} // namespace

// Both row counts must be above zero, as both divide. The turns of a band round up: 32 rows in
// turns of 10 make 4.
SharedBandScan::SharedBandScan(const image::Bitmap& picture, TileScanner& scanner,
                               const ColorItemTable& table, TransparentMode transparent,
                               int bandRows, int turnRows)
    : m_picture(picture), m_scanner(scanner), m_ownScanner(table, transparent),
      m_bandRows(bandRows), m_turnRows(turnRows),
      m_turnsPerBand((bandRows + m_turnRows - 1) / m_turnRows),
      m_turns(TurnsOf(picture.height(), bandRows, m_turnRows, m_turnsPerBand)), m_held{HeldRoom()},
      m_ownHeld{HeldRoom()}, m_thread([this] { scanOnOwnThread(); }) {}

SharedBandScan::~SharedBandScan() {
    {
        // Set under the mutex, so that a waiter cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

int SharedBandScan::firstTurnOf(int band) const {
    // Clipped for a short last band: with 4 turns a band and 13 in all, bands 4 and 5 both give
    // 13, which writeBand takes as nothing left.
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{band} * m_turnsPerBand, m_turns));
}

void SharedBandScan::writeBand(const TileScanner::TextSink& sink) {
    const int band = m_bandsWritten;
    const int endTurn = firstTurnOf(band + 1);
    if (firstTurnOf(band) == endTurn) {
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_openBand = band;
        m_sink = &sink;
    }
    m_changed.notify_all();
    // The band closes however this call ends, so that the other thread never writes to a sink
    // that is gone; when it ends by a throw, the other thread stops.
    struct Close {
        SharedBandScan& scan;
        bool completed = false;
        ~Close() {
            {
                std::lock_guard lock(scan.m_mutex);
                scan.m_openBand = -1;
                scan.m_sink = nullptr;
                scan.m_stop = scan.m_stop || !completed;
            }
            scan.m_changed.notify_all();
        }
    } close{*this};

    try {
        int turn = 0;
        // Ends with this band: a turn of a later one would wait for a band that only this thread
        // can open.
        while (takeTurn(endTurn, turn) && scanTurn(turn, m_scanner, m_held)) {
        }
    } catch (...) {
        // Kept, so that a later call fails the same way.
        std::lock_guard lock(m_mutex);
        if (!m_failure) {
            m_failure = std::current_exception();
        }
        throw;
    }
    // Declared after `close` and so destroyed before it: the mutex is free again when ~Close locks
    // it, on a return or a throw.
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_turnsWritten >= endTurn || m_stop; });
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
    close.completed = m_turnsWritten >= endTurn;
    ++m_bandsWritten;
}

TileCounts SharedBandScan::counts() const {
    std::lock_guard lock(m_mutex);
    TileCounts both = m_scanner.counts();
    const TileCounts own = m_ownScanner.counts();
    both.pixels += own.pixels;
    both.tiles += own.tiles;
    both.skipped += own.skipped;
    for (const auto& [item, tiles] : own.tilesPerItem) {
        both.tilesPerItem[item] += tiles;
    }
    return both;
}

void SharedBandScan::scanOnOwnThread() {
    // An exception that left a thread's function would end the program, so it is kept for
    // writeBand to rethrow.
    try {
        int turn = 0;
        while (takeTurn(m_turns, turn) && scanTurn(turn, m_ownScanner, m_ownHeld)) {
        }
    } catch (...) {
        {
            std::lock_guard lock(m_mutex);
            m_failure = std::current_exception();
            m_stop = true;
        }
        m_changed.notify_all();
    }
}

bool SharedBandScan::takeTurn(int endTurn, int& turn) {
    std::lock_guard lock(m_mutex);
    if (m_stop || m_nextTurn >= endTurn) {
        return false;
    }
    turn = m_nextTurn++;
    return true;
}

bool SharedBandScan::scanTurn(int turn, TileScanner& scanner, Held& held) {
    const int band = bandOf(turn);
    // With bands of 32 rows and turns of 10, turn 7 is the fourth of band 1: it starts at row 62
    // and is cut at 64.
    const std::int64_t first =
        std::int64_t{band} * m_bandRows + std::int64_t{turn % m_turnsPerBand} * m_turnRows;
    const std::int64_t bandEnd =
        std::min<std::int64_t>(std::int64_t{band + 1} * m_bandRows, m_picture.height());
    const std::int64_t end = std::min(first + m_turnRows, bandEnd);
    held.size = 0;
    scanner.scanRows(m_picture, static_cast<int>(first), static_cast<int>(end),
                     [&](std::string_view lines) { add(turn, lines, held); });
    if (!waitForTurn(turn)) {
        return false;
    }
    writeHeld(held);
    {
        // Counted only after the text is out, as this lets the next turn write.
        std::lock_guard lock(m_mutex);
        ++m_turnsWritten;
    }
    m_changed.notify_all();
    return true;
}

void SharedBandScan::add(int turn, std::string_view lines, Held& held) {
    // The turn may come midway through the scan; what was held until then goes out first, to keep
    // the lines in order.
    if (isTurnToWrite(turn)) {
        writeHeld(held);
        (*m_sink)(lines);
        return;
    }
    if (TurnBytes - held.size >= lines.size()) {
        std::memcpy(held.text.get() + held.size, lines.data(), lines.size());
        held.size += lines.size();
        return;
    }
    // A row wider than a turn's room: the rest of the turn is written as it is scanned.
    if (waitForTurn(turn)) {
        writeHeld(held);
        (*m_sink)(lines);
    }
}

bool SharedBandScan::isTurnToWrite(int turn) const {
    std::lock_guard lock(m_mutex);
    return !m_stop && m_turnsWritten == turn && m_openBand == bandOf(turn);
}

bool SharedBandScan::waitForTurn(int turn) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(
        lock, [&] { return m_stop || (m_turnsWritten == turn && m_openBand == bandOf(turn)); });
    return !m_stop;
}

void SharedBandScan::writeHeld(Held& held) {
    if (held.size > 0) {
        (*m_sink)(std::string_view(held.text.get(), held.size));
        held.size = 0;
    }
}

} // namespace mapgen
