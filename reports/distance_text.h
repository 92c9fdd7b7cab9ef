#pragma once

#include <string>

namespace cli {

// A colour distance as the colour report writes it beside a nearest colour: with two decimals,
// so 12.369 gives "12.37".
std::string TwoDecimalDistanceText(double distance);

} // namespace cli
