/*
 * Checks how an elapsed time is written as a time of day, from the text in a given pattern up to
 * the pattern taken from a real locale. Tables of cases feed three parameterised tests: one
 * formats a time in a fixed pattern, one first completes a pattern with seconds and then formats
 * with it, and one starts from a locale's name. Two plain tests cover the fallback to the C locale
 * and the choice made from the environment. Locale tests change LOCPATH and the LC_ variables of
 * the whole process, so the objects that set them must stay in scope until the format has been
 * read.
 */
#include "app/elapsed_time_text.h"
#include "app/long_time_format.h"

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <locale.h>
#include <string>

// glibc's newlocale never frees the folder list it makes from LOCPATH; the sanitizer build's leak
// check must not count that against the tests that load a locale from a folder of their own. The
// pattern matches part of a frame's name: without glibc's debugging symbols (libc6-dbg) the frame
// is the exported argz_add_sep, with them the internal __argz_add_sep.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:argz_add_sep\n";
}

namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

// One elapsed time with the pattern and markers to show it in; `message` is the whole text
// expected, with "Time:" in front and " !" behind.
struct TimeCase {
    const char* name;
    nanoseconds elapsed;
    const char* pattern;
    const char* am;
    const char* pm;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and names the case in its output; without it
// the struct would be printed as raw bytes, mostly pointers.
void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << c.name;
}

class ElapsedTimeMessage : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ElapsedTimeMessage, ShowsTheTimeOfDayInTheLocalesPattern) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(app::ElapsedTimeMessage(c.elapsed, {c.pattern, c.am, c.pm}), c.message);
}

// 3.7 s must show as 03: a result rounded to whole seconds would say 04. The 9999 ms in the other
// time tell the two apart in the same way, giving 13:05:09 and not 13:05:10.
constexpr nanoseconds Scan = 3700ms;
constexpr nanoseconds Afternoon = 13h + 5min + 9999ms;

// The time is rounded to milliseconds, then whole days and the fraction of a second are dropped.
// So 59999.6 ms becomes 60000 and shows 0:01:00, while 1999.499999 ms becomes 1999 and shows
// 0:00:01. A tie goes to the even number: 1999.5 ms becomes 2000 and shows 0:00:02. Rounding comes
// before the days are dropped, so 86399999.6 ms becomes a full day and wraps to 0:00:00. An empty
// marker and the left-out zone take the blank before them along.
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

// A name that no locale has gives the same format as "C", so a caller gets a usable pattern and
// not an error.
TEST(LongTimeFormat, CLocale) {
    for (const char* name : {"C", "POSIX", "no_SUCH.locale"}) {
        const app::LongTimeFormat format = app::LongTimeFormatOf(name);
        EXPECT_EQ(format.pattern, "%H:%M:%S") << name;
        EXPECT_EQ(format.am, "AM") << name;
        EXPECT_EQ(format.pm, "PM") << name;
    }
}

// A locale's two patterns as input, and two results: the completed pattern itself and the text it
// produces, so that a pattern which looks right but cannot be formatted fails too.
struct PatternCase {
    const char* name;
    const char* pattern;    // the locale's time pattern
    const char* twelveHour; // the locale's 12-hour pattern
    const char* full;       // the pattern the time is shown in
    const char* message;    // for a scan of 3.7 s, with the markers AM and PM
};

void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << c.name;
}

class FullTimePattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FullTimePattern, ShowsHoursMinutesAndSeconds) {
    const PatternCase& c = GetParam();
    const std::string full = app::FullTimePattern(c.pattern, c.twelveHour);
    EXPECT_EQ(full, c.full);
    EXPECT_EQ(app::ElapsedTimeMessage(Scan, {full, "AM", "PM"}), c.message);
}

// Missing seconds go right after the minutes, with the text between hours and minutes repeated
// before them: "%H.%M %z" becomes "%H.%M.%S %z". A modifier on the minutes is carried over, so
// "%OM" brings "%OS". "%r" is replaced by the 12-hour pattern, but stays when that is empty or is
// "%r" itself. A pattern without minutes gives way to "%H:%M:%S". Some expected texts are split
// into pieces because a hex escape takes in every hex digit after it, which would swallow the "00"
// or "03".
INSTANTIATE_TEST_SUITE_P(
    Locales, FullTimePattern,
    ::testing::Values(
        PatternCase{"WithSeconds", "%H:%M:%S", "%I:%M:%S %p", "%H:%M:%S", "Time:00:00:03 !"},
        PatternCase{"NorwegianClock", "kl. %H.%M %z", "", "kl. %H.%M.%S %z", "Time:kl. 00.00.03 !"},
        PatternCase{"ShorthandWithoutSeconds", "%R", "", "%H:%M:%S", "Time:00:00:03 !"},
        PatternCase{"ModifiedMinutes", "%OH:%OM", "", "%OH:%OM:%OS", "Time:00:00:03 !"},
        PatternCase{"NoSeparator", "%H%M", "", "%H%M%S", "Time:000003 !"},
        PatternCase{"SecondsFollowTheMinutesNotTheEnd", "%k.%M Uhr", "", "%k.%M.%S Uhr",
                    "Time:0.00.03 Uhr !"},
        PatternCase{"TwelveHourExpanded", "%r", "%p %I\xe6\x99\x82%M\xe5\x88\x86%S\xe7\xa7\x92",
                    "%p %I\xe6\x99\x82%M\xe5\x88\x86%S\xe7\xa7\x92",
                    "Time:AM 12\xe6\x99\x82"
                    "00\xe5\x88\x86"
                    "03\xe7\xa7\x92 !"},
        PatternCase{"TwelveHourWithoutSeconds", "%r", "%I:%M %p", "%I:%M:%S %p",
                    "Time:12:00:03 AM !"},
        PatternCase{"TwelveHourReferringToItself", "%r", "%r", "%r", "Time:12:00:03 AM !"},
        PatternCase{"NoTwelveHourPattern", "%r", "", "%r", "Time:12:00:03 AM !"},
        PatternCase{"PercentIsNoConversion", "%%r %H:%M", "%I", "%%r %H:%M:%S",
                    "Time:%r 00:00:03 !"},
        PatternCase{"NoMinutes", "%H h", "", "%H:%M:%S", "Time:00:00:03 !"},
        PatternCase{"Empty", "", "", "%H:%M:%S", "Time:00:00:03 !"}),
    [](const auto& info) { return std::string(info.param.name); });

// Makes a locale loadable for one test: the system's own when it has it, otherwise compiled from
// the system's locale sources into a folder of the test's own, found through LOCPATH.
class LocaleOnDisk {
public:
    // `source` and `charmap` are the locale's input for localedef, `name` is what newlocale is
    // asked for. Nothing is thrown on failure; the caller has to ask available().
    LocaleOnDisk(const std::string& source, const std::string& charmap, const std::string& name) {
        if (Loads(name)) {
            m_available = true;
            return;
        }
        // With -c localedef writes its output in spite of warnings, but still reports them in its
        // exit status. That is why the output's existence decides below, and the status only tells
        // whether a shell could be started.
        const std::string command = "localedef -c -i " + source + " -f " + charmap + " " +
                                    m_dir.file(name) + " >/dev/null 2>&1";
        if (std::system(command.c_str()) == -1 || !std::filesystem::exists(m_dir.file(name))) {
            return;
        }
        ::setenv("LOCPATH", m_dir.path().c_str(), 1);
        // A compiled folder is not enough: the locale counts as available only once it loads
        // through LOCPATH.
        m_available = Loads(name);
    }
    // The body runs before m_dir is destroyed, so LOCPATH no longer names the folder by then.
    ~LocaleOnDisk() { ::unsetenv("LOCPATH"); }
    LocaleOnDisk(const LocaleOnDisk&) = delete;
    LocaleOnDisk& operator=(const LocaleOnDisk&) = delete;

    bool available() const { return m_available; }

private:
    static bool Loads(const std::string& name) {
        // Only the time category is asked for, and the process's own locale stays as it is.
        const locale_t locale = newlocale(LC_TIME_MASK, name.c_str(), nullptr);
        if (locale != nullptr) {
            freelocale(locale);
        }
        return locale != nullptr;
    }

    testsupport::TempDir m_dir;
    bool m_available = false;
};

// `source` and `charmap` are used only when the system lacks `locale`. There is no PM marker here,
// since a scan of 3.7 s falls in the morning.
struct LocaleCase {
    const char* name;
    const char* source;
    const char* charmap;
    const char* locale;
    const char* pattern;
    const char* am;
    const char* message; // for a scan of 3.7 s
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

class LocaleTimeFormat : public ::testing::TestWithParam<LocaleCase> {};

// The locale's text comes out in UTF-8 whatever the locale's character set.
TEST_P(LocaleTimeFormat, GivesTheFullPatternInUtf8) {
    const LocaleCase& c = GetParam();
    const LocaleOnDisk locale(c.source, c.charmap, c.locale);
    // Skipping returns from the test, so a machine without the locale or its sources reports no
    // failure.
    if (!locale.available()) {
        GTEST_SKIP() << "locale " << c.locale << " is not installed and cannot be made here "
                     << "(needs localedef and the locales package's sources)";
    }
    const app::LongTimeFormat format = app::LongTimeFormatOf(c.locale);
    EXPECT_EQ(format.pattern, c.pattern);
    EXPECT_EQ(format.am, c.am);
    EXPECT_EQ(app::ElapsedTimeMessage(Scan, format), c.message);
}

using testsupport::ScopedEnv;

// The user's setting is LC_TIME from the environment, over LANG, under LC_ALL.
TEST(LongTimeFormat, UserSettingIsTheEnvironmentsTimeCategory) {
    const LocaleOnDisk locale("nb_NO", "UTF-8", "nb_NO.UTF-8");
    if (!locale.available()) {
        GTEST_SKIP() << "locale nb_NO.UTF-8 is not installed and cannot be made here";
    }
    // LC_ALL would override LC_TIME, so it must not be in force. LANG is "C", so the Norwegian
    // pattern below can come from LC_TIME alone.
    const ScopedEnv all("LC_ALL", nullptr);
    const ScopedEnv lang("LANG", "C");
    {
        const ScopedEnv time("LC_TIME", "nb_NO.UTF-8");
        EXPECT_EQ(app::UserLongTimeFormat().pattern, "kl. %H.%M.%S %z");
    }
    const ScopedEnv time("LC_TIME", "C");
    // The second call sees the changed variable, so the format may not be remembered from the
    // first one.
    EXPECT_EQ(app::UserLongTimeFormat().pattern, "%H:%M:%S");
}

// The last three locales use EUC-JP, EUC-KR and GBK, while the expected bytes are UTF-8, so a
// result passed on unconverted would fail. The Norwegian locales have an empty AM marker.
INSTANTIATE_TEST_SUITE_P(
    Installed, LocaleTimeFormat,
    ::testing::Values(
        LocaleCase{"NorwegianBokmal", "nb_NO", "UTF-8", "nb_NO.UTF-8", "kl. %H.%M.%S %z", "",
                   "Time:kl. 00.00.03 !"},
        LocaleCase{"NorwegianNynorsk", "nn_NO", "UTF-8", "nn_NO.UTF-8", "kl. %H.%M.%S %z", "",
                   "Time:kl. 00.00.03 !"},
        LocaleCase{"JapaneseEucJp", "ja_JP", "EUC-JP", "ja_JP.eucjp",
                   "%H\xe6\x99\x82%M\xe5\x88\x86%S\xe7\xa7\x92", "\xe5\x8d\x88\xe5\x89\x8d",
                   "Time:00\xe6\x99\x82"
                   "00\xe5\x88\x86"
                   "03\xe7\xa7\x92 !"},
        LocaleCase{"KoreanEucKr", "ko_KR", "EUC-KR", "ko_KR.euckr",
                   "%H\xec\x8b\x9c %M\xeb\xb6\x84 %S\xec\xb4\x88", "\xec\x98\xa4\xec\xa0\x84",
                   "Time:00\xec\x8b\x9c 00\xeb\xb6\x84 03\xec\xb4\x88 !"},
        LocaleCase{"ChineseGbk", "zh_CN", "GBK", "zh_CN.gbk",
                   "%H\xe6\x97\xb6%M\xe5\x88\x86%S\xe7\xa7\x92", "\xe4\xb8\x8a\xe5\x8d\x88",
                   "Time:00\xe6\x97\xb6"
                   "00\xe5\x88\x86"
                   "03\xe7\xa7\x92 !"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
