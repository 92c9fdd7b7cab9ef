#include "util/text_routines.h"

namespace util {

std::string LineBreaks(int count) {
    std::string result;
    for (int i = 0; i < count; ++i) {
        result += "\r\n";
    }
    return result;
}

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

std::string IncludeBackslash(std::string_view path) {
    std::string result(path);
    if (result.empty() || result.back() != '\\') {
        result += '\\';
    }
    return result;
}

} // namespace util
