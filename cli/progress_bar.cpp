/*
 * Draws progress on one terminal line by going back to its start and writing over it. update
 * decides by the clock whether a drawing is due; draw does the writing and keeps what later calls
 * need: the time, the line's length and whether the line is still open. finish and the destructor
 * act only on an open line, so a bar that never appeared prints nothing and a finished one is not
 * ended twice.
 */
#include "cli/progress_bar.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace cli {

namespace {

constexpr int BarWidth = 30;

// Rounds to the nearest second and shows hours only when there are some: 59.6 gives "1:00" and
// 3725.4 gives "1:02:05".
std::string Duration(double seconds) {
    // Clamped, so that an estimate from a rate near zero still converts.
    const auto total = static_cast<long long>(std::clamp(seconds, 0.0, 1e9) + 0.5);
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                      total % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    }
    return text;
}

} // namespace

// Without rows the bar is disabled, which keeps draw from dividing by zero. A disabled bar never
// calls its clock.
ProgressBar::ProgressBar(std::ostream& err, bool enabled, int totalRows, Environment::Clock clock)
    : m_err(err), m_enabled(enabled && totalRows > 0), m_totalRows(totalRows),
      m_clock(std::move(clock)) {
    if (m_enabled) {
        m_start = m_clock();
        m_lastDraw = m_start;
    }
}

ProgressBar::~ProgressBar() {
    if (m_lineOpen) {
        m_err << '\n' << std::flush;
    }
}

void ProgressBar::update(int rowsDone) {
    if (!m_enabled) {
        return;
    }
    const auto now = m_clock();
    // Until the first drawing the wait counts from the start of the work, afterwards from the last
    // drawing.
    const bool due = m_shown ? now - m_lastDraw >= RedrawEvery : now - m_start >= ShowAfter;
    if (due) {
        draw(rowsDone, now, false);
    }
}

void ProgressBar::finish() {
    if (m_lineOpen) {
        draw(m_totalRows, m_clock(), true);
    }
}

void ProgressBar::draw(int rowsDone, std::chrono::steady_clock::time_point now, bool done) {
    const double seconds = std::chrono::duration<double>(now - m_start).count();
    const double fraction = static_cast<double>(rowsDone) / m_totalRows;
    const double rate = seconds > 0 ? rowsDone / seconds : 0;
    // `rowsDone` must lie between 0 and the total, or one of the two repeat counts below turns
    // negative before its cast. For 45 of 200 rows the fraction is 0.225, which gives 6 marks, 24
    // dots and 22%.
    const int filled = static_cast<int>(fraction * BarWidth);

    std::string line = "\r[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(BarWidth - filled), '.') + "]";
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, " %3d%%  %d/%d rows  %.0f rows/s  ",
                  static_cast<int>(fraction * 100), rowsDone, m_totalRows, rate);
    line += numbers;
    if (done) {
        line += Duration(seconds) + " in all";
    } else if (rate > 0) {
        line += Duration((m_totalRows - rowsDone) / rate) + " left";
    }
    // Measured before the blanks are added, since they need no covering next time: after a line of
    // 60 characters, one of 55 gets 5 blanks and 55 is remembered.
    const std::size_t length = line.size();
    // Blanks over whatever a longer earlier line left behind.
    line.append(m_lastLength > length ? m_lastLength - length : 0, ' ');
    m_lastLength = length;
    if (done) {
        line += '\n';
    }
    m_err << line << std::flush;
    m_shown = true;
    m_lineOpen = !done;
    m_lastDraw = now;
}

} // namespace cli
