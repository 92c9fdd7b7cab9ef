/*
 * Converts between colours with red in the low byte and RRGGBB notation.
 */
#include "image/rgb_text.h"

#include <cstdio>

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
    // Swaps the outer bytes: 0xFF8000 becomes 0x0080FF.
    return ((digits & 0xFF) << 16) | (digits & 0xFF00) | ((digits >> 16) & 0xFF);
}

} // namespace image
