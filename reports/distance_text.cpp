/*
 * Writes a distance with two decimals through snprintf, so 3 gives "3.00".
 */
#include "reports/distance_text.h"

#include <cstdio>

namespace cli {

std::string TwoDecimalDistanceText(double distance) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%.2f", distance);
    return {text, static_cast<std::size_t>(length)};
}

} // namespace cli
