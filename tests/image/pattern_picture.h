#pragma once

#include "image/bitmap.h"
#include "image/channel_mask.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace imagetest {

// A picture with up to `colors` different colours: runs of four equal pixels on its left half,
// a new colour at every pixel on its right half. Each channel is a step of a scale of
// `channelBits` bits (red, green, blue), so bit fields that wide keep every colour exactly.
inline image::Bitmap PatternPicture(int width, int height, int colors,
                                    std::array<int, 3> channelBits = {8, 8, 8}) {
    std::vector<image::ColorValue> palette;
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    while (static_cast<int>(palette.size()) < colors) {
        std::array<std::uint8_t, 3> channel{};
        for (int i = 0; i < 3; ++i) {
            const int bits = channelBits[static_cast<std::size_t>(i)];
            channel[static_cast<std::size_t>(i)] =
                image::ChannelMask::scale(next() & ((1u << bits) - 1), bits);
        }
        const auto color = image::MakeColorValue(channel[0], channel[1], channel[2]);
        if (std::find(palette.begin(), palette.end(), color) == palette.end()) {
            palette.push_back(color);
        }
    }
    image::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int index = x < width / 2 ? x / 4 + y : x * 5 + y * 3;
            picture.setPixel(x, y, palette[static_cast<std::size_t>(index % colors)]);
        }
    }
    return picture;
}

// A picture from rows of colours, top row first.
inline image::Bitmap PictureFromRows(const std::vector<std::vector<image::ColorValue>>& rows) {
    image::Bitmap picture(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            picture.setPixel(static_cast<int>(x), static_cast<int>(y), rows[y][x]);
        }
    }
    return picture;
}

// Every pixel of `actual` has the ColorValue of `expected`'s, and every stored word is opaque.
inline void ExpectSamePixels(const image::Bitmap& actual, const image::Bitmap& expected) {
    ASSERT_EQ(actual.width(), expected.width());
    ASSERT_EQ(actual.height(), expected.height());
    int mismatches = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const std::uint32_t word = actual.row(y)[x];
            if ((word & image::Bitmap::OpaqueBits) != image::Bitmap::OpaqueBits ||
                actual.pixel(x, y) != expected.pixel(x, y)) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is word 0x" << std::hex << word
                              << ", expected colour 0x" << expected.pixel(x, y) << std::dec;
                if (++mismatches == 5) {
                    return;
                }
            }
        }
    }
}

} // namespace imagetest
