#pragma once

#include <string>

namespace mapgen {

// A locale's long time format: a strftime-style pattern and the markers of the two half-days.
struct LongTimeFormat {
    std::string pattern = "%H:%M:%S";
    std::string am = "AM";
    std::string pm = "PM";
};

// The time format of the LC_TIME category of locale `localeName`; "" names the user's setting
// from the environment. A locale that cannot be loaded gives the C locale's format, an empty
// pattern gives "%H:%M:%S", and "%r" in the pattern becomes the locale's 12-hour pattern.
LongTimeFormat LongTimeFormatOf(const std::string& localeName);

// The user's long time format.
LongTimeFormat UserLongTimeFormat();

} // namespace mapgen
