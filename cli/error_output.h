#pragma once

#include <ostream>
#include <string_view>

namespace cli {

inline constexpr std::string_view ProgramName = "tilvrane-cli";

// Writes "tilvrane-cli: " and the message, worded and ended as the window's error box shows it,
// its control bytes escaped (its own line breaks kept), followed by a line break.
void PrintError(std::ostream& err, std::string_view message);

} // namespace cli
