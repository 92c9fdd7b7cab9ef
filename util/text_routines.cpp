/*
 * Filters and folds text byte by byte with plain ASCII ranges, so the locale has no say and bytes
 * of multi-byte UTF-8 characters never match.
 */
#include "util/text_routines.h"

namespace util {

std::string DigitsOnly(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            result += c;
        }
    }
    return result;
}

std::string AsciiLowercase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace util
