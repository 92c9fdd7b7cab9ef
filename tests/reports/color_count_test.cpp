/*
 * Checks the counting of a picture's colours on one small picture with a tie for first place.
 */
#include "reports/color_count.h"

#include "tests/cli/golden_cases.h"
#include "tests/support/picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using clitest::Blue;
using clitest::Green;
using clitest::Item101;
using clitest::Red;
using testsupport::Picture;

TEST(CountColorsTest, MostFrequentFirstThenByColorValueWithTheFirstPosition) {
    const image::Bitmap picture = Picture(3, 3,
                                          {Blue, Red, Red,   //
                                           Green, Blue, Red, //
                                           Green, Item101, Blue});

    // Each entry is colour, count, then x and y of the first such pixel. Red and Blue both occur 3
    // times; Red leads by its colour value although Blue is met first.
    EXPECT_EQ(cli::CountColors(picture), (std::vector<cli::ColorCount>{
                                             {Red, 3, 1, 0},
                                             {Blue, 3, 0, 0},
                                             {Green, 2, 0, 1},
                                             {Item101, 1, 1, 2},
                                         }));
}

} // namespace
