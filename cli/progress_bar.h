#pragma once

#include "cli/environment.h"

#include <chrono>
#include <ostream>
#include <string>

namespace cli {

// How far a conversion has come, drawn in place on a terminal: a bar, the rows done, the rate and
// the time left. It first appears once the work has lasted ShowAfter, so quick runs print nothing,
// and is redrawn at most every RedrawEvery. A disabled bar prints nothing at all.
class ProgressBar {
public:
    static constexpr std::chrono::milliseconds ShowAfter{500};
    static constexpr std::chrono::milliseconds RedrawEvery{250};

    ProgressBar(std::ostream& err, bool enabled, int totalRows, Environment::Clock clock);
    // Ends the line of a bar that was shown but not finished, so that a message can follow.
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(int rowsDone);
    // Draws the completed bar with the total time and ends its line, if the bar was shown.
    void finish();

private:
    void draw(int rowsDone, std::chrono::steady_clock::time_point now, bool done);

    std::ostream& m_err;
    bool m_enabled;
    int m_totalRows;
    Environment::Clock m_clock;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastDraw;
    bool m_shown = false;
    bool m_lineOpen = false;
    std::size_t m_lastLength = 0;
};

} // namespace cli
