#pragma once

#include <string_view>

namespace util {

// What ends a line in every file the programs write, and joins the lines of a document: CR LF.
inline constexpr std::string_view LineBreak = "\r\n";

} // namespace util
