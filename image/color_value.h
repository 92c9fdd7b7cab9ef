#pragma once

#include <cstdint>

namespace image {

// A 24-bit colour: red in the low byte, green in the middle byte, blue in the high byte.
using ColorValue = std::int32_t;

constexpr ColorValue MakeColorValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<ColorValue>(red | (green << 8) | (blue << 16));
}

// True for the values a pixel can have, 0 to 16777215; others never match one.
constexpr bool IsPixelColor(ColorValue value) {
    return value >= 0 && value <= 0xFFFFFF;
}

} // namespace image
