#include "app/long_time_format.h"

#include "util/text_encoding.h"

#include <algorithm>
#include <langinfo.h>
#include <locale.h>
#include <optional>
#include <string_view>
#include <vector>

namespace app {

namespace {

// One conversion of a pattern, such as "%H", "%-k" or "%OM": pattern[begin, end), the letter last.
struct Conversion {
    std::size_t begin;
    std::size_t end;
};

bool IsFlag(char c) {
    return c == '-' || c == '_' || c == '0' || c == '^' || c == '#' || (c >= '1' && c <= '9');
}

// The conversions of `pattern`, as the formatter reads them: flags and width, then an E or O
// modifier, then the letter. A '%' at the very end starts none.
std::vector<Conversion> ConversionsOf(std::string_view pattern) {
    std::vector<Conversion> conversions;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            continue;
        }
        std::size_t letter = i + 1;
        while (letter < pattern.size() && IsFlag(pattern[letter])) {
            ++letter;
        }
        if (letter < pattern.size() && (pattern[letter] == 'E' || pattern[letter] == 'O')) {
            ++letter;
        }
        if (letter >= pattern.size()) {
            break;
        }
        conversions.push_back({i, letter + 1});
        i = letter;
    }
    return conversions;
}

char LetterOf(std::string_view pattern, const Conversion& conversion) {
    return pattern[conversion.end - 1];
}

bool Uses(std::string_view pattern, std::string_view letters) {
    const auto conversions = ConversionsOf(pattern);
    return std::any_of(conversions.begin(), conversions.end(), [&](const Conversion& c) {
        return letters.find(LetterOf(pattern, c)) != std::string_view::npos;
    });
}

// `pattern` with every conversion of `letter` replaced by `replacement`.
std::string Expanded(std::string_view pattern, char letter, std::string_view replacement) {
    std::string result;
    std::size_t copied = 0;
    for (const Conversion& c : ConversionsOf(pattern)) {
        if (LetterOf(pattern, c) == letter) {
            result.append(pattern.substr(copied, c.begin - copied));
            result.append(replacement);
            copied = c.end;
        }
    }
    result.append(pattern.substr(copied));
    return result;
}

// Seconds after the first minutes of `pattern`, with the minutes' own flags and modifier.
std::string WithSecondsAfterMinutes(const std::string& pattern) {
    std::optional<Conversion> hour;
    for (const Conversion& c : ConversionsOf(pattern)) {
        const char letter = LetterOf(pattern, c);
        if (letter == 'H' || letter == 'k' || letter == 'I' || letter == 'l') {
            hour = c;
        } else if (letter == 'M') {
            const std::string separator =
                hour ? pattern.substr(hour->end, c.begin - hour->end) : ":";
            const std::string seconds =
                separator + '%' + pattern.substr(c.begin + 1, c.end - c.begin - 2) + 'S';
            return pattern.substr(0, c.end) + seconds + pattern.substr(c.end);
        }
    }
    return "%H:%M:%S";
}

} // namespace

std::string FullTimePattern(const std::string& pattern, const std::string& twelveHour) {
    // A 12-hour pattern that refers to itself is left for the formatter's own expansion.
    const std::string expanded =
        twelveHour.empty() || Uses(twelveHour, "r") ? pattern : Expanded(pattern, 'r', twelveHour);
    // %T, %X and the formatter's own %r show seconds.
    if (Uses(expanded, "STXr")) {
        return expanded;
    }
    return WithSecondsAfterMinutes(Expanded(expanded, 'R', "%H:%M"));
}

LongTimeFormat LongTimeFormatOf(const std::string& localeName) {
    locale_t locale = newlocale(LC_TIME_MASK, localeName.c_str(), nullptr);
    if (locale == nullptr) {
        locale = newlocale(LC_TIME_MASK, "C", nullptr);
    }
    if (locale == nullptr) {
        return {};
    }
    // The time category's own character set: LC_CTYPE may name another one.
    const std::string charset = nl_langinfo_l(_NL_TIME_CODESET, locale);
    const auto text = [&](nl_item item) {
        return util::ToUtf8(nl_langinfo_l(item, locale), charset);
    };
    const auto pattern = text(T_FMT);
    const auto twelveHour = text(T_FMT_AMPM);
    const auto am = text(AM_STR);
    const auto pm = text(PM_STR);
    freelocale(locale);
    if (!pattern || !twelveHour || !am || !pm) {
        return {};
    }
    return {FullTimePattern(*pattern, *twelveHour), *am, *pm};
}

LongTimeFormat UserLongTimeFormat() {
    return LongTimeFormatOf("");
}

} // namespace app
