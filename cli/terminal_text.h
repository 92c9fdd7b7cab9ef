#pragma once

#include <string>
#include <string_view>

namespace cli {

// What becomes of a line feed: a message of the program's own may break its line.
enum class LineFeeds { Escaped, Kept };

// `text` with its control bytes (below 32, 127, and the control characters 128 to 159 in UTF-8)
// and the bytes that are not UTF-8 written as "\x1b", so that text taken from files cannot drive
// the user's terminal and shows every byte it holds.
std::string EscapeControlBytes(std::string_view text, LineFeeds lineFeeds = LineFeeds::Escaped);

} // namespace cli
