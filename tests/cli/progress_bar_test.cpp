/*
 * Checks the exact bytes a progress bar writes to a stream. A scripted clock replaces real time,
 * so rates and remaining times are fixed numbers and no test sleeps. Bars live in inner blocks
 * because their destructor may still write, and the text is compared after that.
 */
#include "cli/progress_bar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

namespace clitest {
namespace {

using namespace std::chrono_literals;
using ::testing::EndsWith;

// A clock that reads the given times since its start, one per call, the first at construction.
cli::Environment::Clock ScriptedClock(std::vector<std::chrono::milliseconds> times) {
    // Held by shared pointers so that copies of the clock advance one common position. at() throws
    // once the script is used up, so an unexpected extra reading makes the test fail.
    auto script = std::make_shared<std::vector<std::chrono::milliseconds>>(std::move(times));
    auto next = std::make_shared<std::size_t>(0);
    return
        [script, next] { return std::chrono::steady_clock::time_point() + script->at((*next)++); };
}

TEST(ProgressBarTest, AppearsAfterAMomentRedrawsAtMostEveryQuarterSecondAndEndsItsLine) {
    std::ostringstream err;
    {
        // The third reading, 600 ms, belongs to 20 rows: 20 / 0.6 s is 33 rows/s, and the other 80
        // need 2.4 s. The drawing at 900 ms comes 300 ms later; 700 ms was only 100 ms later.
        cli::ProgressBar bar(err, true, 100,
                             ScriptedClock({0ms, 400ms, 600ms, 700ms, 900ms, 1000ms}));
        bar.update(10); // too early
        bar.update(20); // shown
        bar.update(30); // too soon after the last drawing
        bar.update(50); // redrawn
        bar.finish();
    }

    EXPECT_EQ(err.str(),
              "\r[######........................]  20%  20/100 rows  33 rows/s  0:02 left"
              "\r[###############...............]  50%  50/100 rows  56 rows/s  0:01 left"
              "\r[##############################] 100%  100/100 rows  100 rows/s  0:01 in all\n");
}

TEST(ProgressBarTest, ShortWorkAndADisabledBarPrintNothing) {
    std::ostringstream err;
    {
        cli::ProgressBar quick(err, true, 10, ScriptedClock({0ms, 100ms, 200ms, 300ms}));
        quick.update(5);
        quick.update(10);
        quick.finish();
        // The empty script proves that a disabled bar never reads the clock.
        cli::ProgressBar disabled(err, false, 10, ScriptedClock({}));
        disabled.update(5);
        disabled.finish();
    }
    EXPECT_EQ(err.str(), "");
}

TEST(ProgressBarTest, AnUnfinishedBarEndsItsLineWhenDestroyed) {
    std::ostringstream err;
    {
        // One row in 2 s leaves three rows, or 6 s.
        cli::ProgressBar bar(err, true, 4, ScriptedClock({0ms, 2000ms}));
        bar.update(1);
    }
    EXPECT_EQ(err.str(),
              "\r[#######.......................]  25%  1/4 rows  0 rows/s  0:06 left\n");
}

TEST(ProgressBarTest, AShorterLineCoversTheRestOfTheLongerOne) {
    std::ostringstream err;
    {
        // 99 rows at 4000 s each are 396,000 s, or 110 hours.
        cli::ProgressBar bar(err, true, 100, ScriptedClock({0s, 4000s, 4001s}));
        bar.update(1);  // 110 hours left
        bar.update(99); // 40 seconds left
    }
    const std::string text = err.str();
    const std::string first = text.substr(0, text.find('\r', 1));
    // Drops the final line feed, so both lengths count only what covers the terminal line.
    const std::string second = text.substr(first.size(), text.size() - first.size() - 1);
    EXPECT_THAT(first, EndsWith("  0 rows/s  110:00:00 left"));
    EXPECT_THAT(second, EndsWith("  0 rows/s  0:40 left    "));
    EXPECT_EQ(second.size(), first.size());
}

} // namespace
} // namespace clitest
