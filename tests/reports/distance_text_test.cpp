/*
 * Checks that distances are written with two decimals, rounded and padded with zeros.
 */
#include "reports/distance_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(TwoDecimalDistanceText, RoundsToTwoDecimals) {
    EXPECT_EQ(cli::TwoDecimalDistanceText(0), "0.00");
    EXPECT_EQ(cli::TwoDecimalDistanceText(7), "7.00");
    EXPECT_EQ(cli::TwoDecimalDistanceText(std::sqrt(2.0)), "1.41");
    EXPECT_EQ(cli::TwoDecimalDistanceText(std::sqrt(5.0)), "2.24") << "rounded up";
    // Black to white: three channels each differ by 255.
    EXPECT_EQ(cli::TwoDecimalDistanceText(std::sqrt(3.0 * 255 * 255)), "441.67") << "the farthest";
}

} // namespace
