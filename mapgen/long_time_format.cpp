/*
 * Builds a strftime-style pattern and the two half-day markers from the C library's locale data. A
 * locale object of its own is opened, queried and freed within one call, so the program's current
 * locale is left alone. A "%r" in the time pattern is expanded before the pattern is handed out.
 */
#include "mapgen/long_time_format.h"

#include <langinfo.h>
#include <locale.h>

namespace mapgen {

namespace {

// `pattern` with every "%r" replaced by `twelveHour`; "%%" stays as it is.
std::string ExpandTwelveHour(const std::string& pattern, const std::string& twelveHour) {
    std::string result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == 'r') {
                result += twelveHour;
            } else {
                // Taking both characters at once keeps "%%r" a literal percent sign and an r,
                // since the second '%' cannot start a directive.
                result.append(pattern, i, 2);
            }
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

bool RefersToTwelveHour(const std::string& pattern) {
    // Replacing by nothing shortens the pattern, so a difference means a "%r" was found.
    return ExpandTwelveHour(pattern, "") != pattern;
}

} // namespace

LongTimeFormat LongTimeFormatOf(const std::string& localeName) {
    locale_t locale = newlocale(LC_TIME_MASK, localeName.c_str(), nullptr);
    if (locale == nullptr) {
        locale = newlocale(LC_TIME_MASK, "C", nullptr);
    }
    LongTimeFormat format;
    if (locale == nullptr) {
        return format;
    }
    // The strings belong to the locale object, so they are copied before it is freed.
    const std::string pattern = nl_langinfo_l(T_FMT, locale);
    const std::string twelveHour = nl_langinfo_l(T_FMT_AMPM, locale);
    format.am = nl_langinfo_l(AM_STR, locale);
    format.pm = nl_langinfo_l(PM_STR, locale);
    freelocale(locale);

    if (!pattern.empty()) {
        // A 12-hour pattern that refers to itself is left for the formatter's own expansion.
        format.pattern = twelveHour.empty() || RefersToTwelveHour(twelveHour)
                             ? pattern
                             : ExpandTwelveHour(pattern, twelveHour);
    }
    return format;
}

LongTimeFormat UserLongTimeFormat() {
    return LongTimeFormatOf("");
}

} // namespace mapgen
