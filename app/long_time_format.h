#pragma once

#include <string>

namespace app {

// A locale's long time format: a strftime-style pattern and the markers of the two half-days, all
// in UTF-8.
struct LongTimeFormat {
    std::string pattern = "%H:%M:%S";
    std::string am = "AM";
    std::string pm = "PM";
};

// The pattern a time is shown in, from a locale's time pattern and its 12-hour pattern: "%r"
// becomes the 12-hour pattern (unless that is empty or refers to itself), and a pattern that shows
// no seconds gets them after the minutes, behind the separator that stands between hour and
// minutes (":" when there is no hour before them). A pattern without minutes, the empty one
// included, gives "%H:%M:%S".
std::string FullTimePattern(const std::string& pattern, const std::string& twelveHour);

// The time format of the LC_TIME category of locale `localeName`, its text decoded from the
// locale's own character set; "" names the user's setting from the environment. A locale that
// cannot be loaded, or whose text cannot be decoded, gives the C locale's format.
LongTimeFormat LongTimeFormatOf(const std::string& localeName);

// The user's long time format.
LongTimeFormat UserLongTimeFormat();

} // namespace app
