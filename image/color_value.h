#pragma once

#include <cstdint>

namespace image {

// A 24-bit colour: red in the low byte, green in the middle byte, blue in the high byte.
using ColorValue = std::int32_t;

constexpr ColorValue MakeColorValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<ColorValue>(red | (green << 8) | (blue << 16));
}

} // namespace image
