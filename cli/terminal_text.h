#pragma once

#include <string>
#include <string_view>

namespace cli {

// `text` with its control bytes (below 32, 127, and the control characters 128 to 159 in UTF-8)
// written as "\x1b", so that text taken from files cannot drive the user's terminal.
std::string EscapeControlBytes(std::string_view text);

} // namespace cli
