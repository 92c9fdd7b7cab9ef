/*
 * Checks the three parts of ChannelMask: which masks count as one run of bits, how a channel of 1
 * to 32 bits is scaled to 0 to 255, and how both combine when a channel is taken out of a pixel.
 */
#include "image/channel_mask.h"

#include <gtest/gtest.h>

namespace {

TEST(ChannelMask, ContiguousMeansOneRunOfSetBits) {
    for (std::uint32_t mask : {0x1u, 0x7C00u, 0xFF000000u, 0xFFFFFFFFu, 0x3FF00000u}) {
        EXPECT_TRUE(image::ChannelMask::isContiguous(mask)) << std::hex << mask;
    }
    // Zero has no run at all, and the set bits at both ends of 0x80000001 do not join up around
    // the word.
    for (std::uint32_t mask : {0x0u, 0x5u, 0x80000001u, 0x05E0u}) {
        EXPECT_FALSE(image::ChannelMask::isContiguous(mask)) << std::hex << mask;
    }
}

TEST(ChannelMask, ScalesEveryWidthFromZeroTo255) {
    for (int bits = 1; bits <= 32; ++bits) {
        // Shifting a 32-bit value by 32 is undefined, so the full width needs its own constant.
        const std::uint32_t max = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        EXPECT_EQ(image::ChannelMask::scale(0, bits), 0) << bits;
        EXPECT_EQ(image::ChannelMask::scale(max, bits), 255) << bits;
    }
    // The result is value * 255 / (2^bits - 1), rounded to nearest: 16 * 255 / 31 = 131.6 gives
    // 132.
    EXPECT_EQ(image::ChannelMask::scale(1, 5), 8);      // 8.23
    EXPECT_EQ(image::ChannelMask::scale(16, 5), 132);   // 131.6
    EXPECT_EQ(image::ChannelMask::scale(32, 6), 130);   // 129.5
    EXPECT_EQ(image::ChannelMask::scale(171, 8), 171);  // 8 bits stay as they are
    EXPECT_EQ(image::ChannelMask::scale(512, 10), 128); // 127.6
}

TEST(ChannelMask, ReadsItsBitsOfAPixel) {
    const image::ChannelMask green(0x07E0);
    EXPECT_EQ(green.shift(), 5);
    EXPECT_EQ(green.bits(), 6);
    EXPECT_EQ(green.value(0xFFFF), 255);
    // 0xF81F has every bit set except the green ones, so red and blue must not leak in.
    EXPECT_EQ(green.value(0xF81F), 0);
    const image::ChannelMask wide(0xFFFFF000); // scaled without a table
    EXPECT_EQ(wide.value(0xFFFFFFFF), 255);
    // The top 20 bits are 524288 of 1048575, which scales to just over 127.5 and so rounds up.
    EXPECT_EQ(wide.value(0x80000000), 128);
}

} // namespace
