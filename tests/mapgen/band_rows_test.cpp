// The rows of a band, for pictures up to the widest a picture can be: a row's text
// passes 4 GiB at 2^26 pixels, which a 32-bit build must not wrap.
#include "mapgen/band_rows.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

namespace {

struct WidthCase {
    std::string name;
    int width;
    int bandRows;
};

void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << c.name;
}

class BandRowsOfWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(BandRowsOfWidth, KeepTheirTextWithinTheLimitAndAreAtLeastOne) {
    EXPECT_EQ(mapgen::BandRows(GetParam().width), GetParam().bandRows);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, BandRowsOfWidth,
    ::testing::Values(WidthCase{"NoPixels", 0, 65536}, WidthCase{"OnePixel", 1, 65536},
                      WidthCase{"Width16384", 16384, 4}, WidthCase{"Width65536", 65536, 1},
                      // 2^26 pixels of 64 bytes are 2^32 bytes: 0 in a 32-bit size_t.
                      WidthCase{"Width67108864", 67108864, 1},
                      // 64 bytes once wrapped, which would make a band of 65536 such rows.
                      WidthCase{"Width67108865", 67108865, 1}, WidthCase{"WidestInt", INT_MAX, 1}),
    [](const auto& info) { return info.param.name; });

} // namespace
