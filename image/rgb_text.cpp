/*
 * Converts between colour values, with red in the low byte, and #RRGGBB text, where red comes
 * first.
 */
#include "image/rgb_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace image {

std::string RgbText(ColorValue color) {
    // Seven characters and the terminating null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(color & 0xFF),
                  static_cast<unsigned>((color >> 8) & 0xFF),
                  static_cast<unsigned>((color >> 16) & 0xFF));
    return text;
}

ColorValue ColorFromRgbDigits(ColorValue digits) {
    // Swaps the outer bytes and keeps green, so 0x3300CC becomes 0xCC0033.
    return ((digits & 0xFF) << 16) | (digits & 0xFF00) | ((digits >> 16) & 0xFF);
}

ColorValue ColorOfRgbText(const std::string& text) {
    ColorValue digits = 0;
    const char* end = text.data() + text.size();
    const bool hex =
        text.size() == 7 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), [](char c) {
            // isxdigit() is undefined for negative values, which a plain char above 0x7F can be.
            return std::isxdigit(static_cast<unsigned char>(c));
        });
    if (!hex || std::from_chars(text.data() + 1, end, digits, 16).ptr != end) {
        throw std::invalid_argument("'" + text + "' is no colour written as #RRGGBB");
    }
    return ColorFromRgbDigits(digits);
}

} // namespace image
