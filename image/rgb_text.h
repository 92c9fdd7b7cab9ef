#pragma once

#include "image/color_value.h"

#include <string>

namespace image {

// A colour value as a paint program writes it: "#RRGGBB" (red is the value's low byte).
std::string RgbText(ColorValue color);

// The colour value of the colour a paint program writes as the hexadecimal digits RRGGBB of
// `digits`, so 0x3300CC gives 13369395 (#3300CC).
ColorValue ColorFromRgbDigits(ColorValue digits);

// The colour value of `text` as RgbText writes it, "#" and six hexadecimal digits in either case;
// throws std::invalid_argument for any other text.
ColorValue ColorOfRgbText(const std::string& text);

} // namespace image
