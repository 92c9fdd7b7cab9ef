/*
 * Checks that colour numbers survive the trip through their hex text and back, and that text of
 * another shape throws.
 */
#include "image/rgb_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(ColorOfRgbText, ReadsBackWhatRgbTextWrites) {
    for (const image::ColorValue color : {0, 13369395, 0x123456, 0xFFFFFF}) {
        EXPECT_EQ(image::ColorOfRgbText(image::RgbText(color)), color) << image::RgbText(color);
    }
    // The first pair is the low byte: 0x33 + 0xCC * 65536 = 13369395.
    EXPECT_EQ(image::ColorOfRgbText("#3300cc"), 13369395) << "lower case, as colour pickers write";
}

TEST(ColorOfRgbText, RefusesEveryOtherText) {
    // The two signed texts have the right length, so counting characters would let them pass.
    for (const std::string text : {"", "#", "3300CC", "#3300C", "#3300CC0", "#-300CC", "#+300CC",
                                   "#3300CG", " #3300CC", "#3300CC "}) {
        EXPECT_THROW(image::ColorOfRgbText(text), std::invalid_argument) << '"' << text << '"';
    }
}

} // namespace
