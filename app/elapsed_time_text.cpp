/*
 * Writes an interval as clock text. FormatElapsed reduces the interval to hours, minutes and
 * seconds, has Render expand the strftime-like pattern, and trims blanks at both ends. Render
 * works through the pattern from left to right and calls itself for composite conversions.
 */
#include "app/elapsed_time_text.h"

#include "util/text_routines.h"

#include <cstdint>

namespace app {

namespace {

struct TimeOfDay {
    int hours;
    int minutes;
    int seconds;
};

enum class Padding { Default, None, Zero };

void AppendNumber(std::string& out, int value, bool twoDigits) {
    if (twoDigits && value < 10) {
        out += '0';
    }
    out += std::to_string(value);
}

void Render(std::string& out, std::string_view pattern, const TimeOfDay& time,
            const LongTimeFormat& format) {
    // Hours 0 and 12 both give 12, and 13 gives 1.
    const int hours12 = time.hours % 12 == 0 ? 12 : time.hours % 12;
    const std::string& marker = time.hours < 12 ? format.am : format.pm;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        // The position of '%' is kept so that an unfinished or unknown conversion can be copied
        // out unchanged, flags included.
        const std::size_t start = i++;
        Padding padding = Padding::Default;
        // The last padding flag wins, while '^', '#' and width digits are skipped without effect.
        // At 9 hours "%H" gives "09" and "%-H" gives "9".
        for (; i < pattern.size(); ++i) {
            const char flag = pattern[i];
            if (flag == '-' || flag == '_') {
                padding = Padding::None;
            } else if (flag == '0') {
                padding = Padding::Zero;
            } else if (flag != '^' && flag != '#' && (flag < '1' || flag > '9')) {
                break;
            }
        }
        // The E and O modifiers are skipped, so "%OH" reads as "%H".
        if (i < pattern.size() && (pattern[i] == 'E' || pattern[i] == 'O')) {
            ++i;
        }
        if (i >= pattern.size()) {
            out.append(pattern.substr(start));
            break;
        }
        switch (pattern[i]) {
        case 'H':
            AppendNumber(out, time.hours, padding != Padding::None);
            break;
        case 'k':
            AppendNumber(out, time.hours, padding == Padding::Zero);
            break;
        case 'I':
            AppendNumber(out, hours12, padding != Padding::None);
            break;
        case 'l':
            AppendNumber(out, hours12, padding == Padding::Zero);
            break;
        case 'M':
            AppendNumber(out, time.minutes, true);
            break;
        case 'S':
            AppendNumber(out, time.seconds, true);
            break;
        case 'p':
            out += marker;
            break;
        case 'P':
            out += util::AsciiLowercase(marker);
            break;
        case 'r':
            // The fixed patterns here hold only simple conversions, so the recursion goes one
            // level deep.
            Render(out, "%I:%M:%S %p", time, format);
            break;
        case 'T':
        case 'X':
            Render(out, "%H:%M:%S", time, format);
            break;
        case 'R':
            Render(out, "%H:%M", time, format);
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '%':
            out += '%';
            break;
        case 'Z':
        case 'z':
            break; // an interval has no time zone
        default:
            out.append(pattern.substr(start, i + 1 - start));
            break;
        }
    }
}

} // namespace

std::string FormatElapsed(std::chrono::nanoseconds elapsed, const LongTimeFormat& format) {
    using std::chrono::milliseconds;
    constexpr std::int64_t MillisecondsPerDay = 24 * 60 * 60 * 1000;
    // Reducing first keeps the magnitude of any interval representable.
    auto within = elapsed % std::chrono::days(1);
    if (within < within.zero()) {
        within = -within;
    }
    // Rounding can reach a full day: 23:59:59.9996 becomes 86400000 ms, which the second modulo
    // turns into 0 instead of an hour of 24.
    const std::int64_t ms = std::chrono::round<milliseconds>(within).count() % MillisecondsPerDay;
    // For example, 3725000 ms gives 1 hour, 62 % 60 = 2 minutes and 3725 % 60 = 5 seconds.
    const TimeOfDay time{static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
                         static_cast<int>(ms / 1000 % 60)};

    std::string text;
    Render(text, format.pattern, time, format);
    // A missing marker or zone must not leave a blank at either end.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

std::string ElapsedTimeMessage(std::chrono::nanoseconds elapsed, const LongTimeFormat& format) {
    return "Time:" + FormatElapsed(elapsed, format) + " !";
}

} // namespace app
