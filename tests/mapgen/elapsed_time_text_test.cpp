/*
 * Checks the closing message that shows how long a run took, written as a time of day in the
 * user's long time format. The elapsed time is first rounded to milliseconds, then whole days and
 * the fraction of a second are dropped, and the rest is laid out by a strftime-like pattern. The
 * pattern and the two day-half markers come from LongTimeFormat, which is read from a named locale
 * or from the user's settings.
 */
#include "mapgen/elapsed_time_text.h"
#include "mapgen/long_time_format.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

struct TimeCase {
    const char* name;
    nanoseconds elapsed;
    const char* pattern;
    const char* am;
    const char* pm;
    const char* message;
};

void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << c.name;
}

class ElapsedTimeMessage : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ElapsedTimeMessage, ShowsTheTimeOfDayInTheLocalesPattern) {
    const TimeCase& c = GetParam();
    // The braces build the format from pattern, morning marker and afternoon marker, in this
    // order.
    EXPECT_EQ(mapgen::ElapsedTimeMessage(c.elapsed, {c.pattern, c.am, c.pm}), c.message);
}

constexpr nanoseconds Scan = 3700ms;
// 9999 ms is 9.999 seconds, so the time reads 13:05:09, with the fraction cut and not rounded up.
constexpr nanoseconds Afternoon = 13h + 5min + 9999ms;

// A short run falls just after midnight, so 12-hour patterns show hour 12, not 0. Rounding comes
// before cutting: 59999600 us is 59999.6 ms, becomes 60000 ms and shows 0:01:00, while 1999499999
// ns becomes 1999 ms and shows one second. 86399999600 us rounds to exactly one day and so wraps
// to 0:00:00. An empty marker, or a zone that is left out, takes the blank before it along.
INSTANTIATE_TEST_SUITE_P(
    Patterns, ElapsedTimeMessage,
    ::testing::Values(
        TimeCase{"TwentyFourHourUnpadded", Scan, "%k:%M:%S", "", "", "Time:0:00:03 !"},
        TimeCase{"TwelveHourMarkerAfter", Scan, "%l:%M:%S %p", "AM", "PM", "Time:12:00:03 AM !"},
        TimeCase{"TwelveHourMarkerBefore", Scan, "%p %I:%M:%S", "\xe5\x8d\x88\xe5\x89\x8d",
                 "\xe5\x8d\x88\xe5\xbe\x8c", "Time:\xe5\x8d\x88\xe5\x89\x8d 12:00:03 !"},
        TimeCase{"TwentyFourHourPadded", Scan, "%H:%M:%S", "AM", "PM", "Time:00:00:03 !"},
        TimeCase{"TwelveHourShorthand", Scan, "%r", "AM", "PM", "Time:12:00:03 AM !"},
        TimeCase{"TwentyFourHourShorthand", Scan, "%T", "AM", "PM", "Time:00:00:03 !"},
        TimeCase{"OtherSeparator", Scan, "%H.%M.%S", "", "", "Time:00.00.03 !"},
        TimeCase{"AfternoonPadded", Afternoon, "%I:%M:%S %p", "AM", "PM", "Time:01:05:09 PM !"},
        TimeCase{"AfternoonUnpadded", Afternoon, "%l:%M:%S %P", "AM", "PM", "Time:1:05:09 pm !"},
        TimeCase{"NoonIsPm", 12h, "%l:%M:%S %p", "AM", "PM", "Time:12:00:00 PM !"},
        TimeCase{"EmptyMarkerLeavesNoBlank", Scan, "%I:%M:%S %p", "", "", "Time:12:00:03 !"},
        TimeCase{"FlagsAndModifiers", Scan, "%-H:%M:%OS %0k %%", "", "", "Time:0:00:03 00 % !"},
        TimeCase{"ZoneIsLeftOut", Scan, "%T %Z", "", "", "Time:00:00:03 !"},
        TimeCase{"FractionDropped", 1999499999ns, "%k:%M:%S", "", "", "Time:0:00:01 !"},
        TimeCase{"RoundedToMillisecondsFirst", 59999600us, "%k:%M:%S", "", "", "Time:0:01:00 !"},
        TimeCase{"HalfMillisecondRoundsToEven", 1999500us, "%k:%M:%S", "", "", "Time:0:00:02 !"},
        TimeCase{"WholeDaysDropped", 49h + Scan, "%k:%M:%S", "", "", "Time:1:00:03 !"},
        TimeCase{"ExactlyOneDay", 24h, "%k:%M:%S", "", "", "Time:0:00:00 !"},
        TimeCase{"LastMillisecondOfADay", 86399999400us, "%k:%M:%S", "", "", "Time:23:59:59 !"},
        TimeCase{"RoundsUpToTheNextDay", 86399999600us, "%k:%M:%S", "", "", "Time:0:00:00 !"},
        TimeCase{"NegativeShowsItsMagnitude", -Scan, "%k:%M:%S", "", "", "Time:0:00:03 !"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LongTimeFormat, CLocale) {
    // A locale name the system does not know gives the same format as "C" and does not fail.
    for (const char* name : {"C", "POSIX", "no_SUCH.locale"}) {
        const mapgen::LongTimeFormat format = mapgen::LongTimeFormatOf(name);
        EXPECT_EQ(format.pattern, "%H:%M:%S") << name;
        EXPECT_EQ(format.am, "AM") << name;
        EXPECT_EQ(format.pm, "PM") << name;
    }
}

TEST(LongTimeFormat, UserSettingGivesAPattern) {
    // The pattern depends on the machine that runs the test, so the check asks only that there is
    // one.
    EXPECT_FALSE(mapgen::UserLongTimeFormat().pattern.empty());
}

} // namespace
