#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace util {

// `text`, written in the character set `charset` (a name iconv knows, such as "EUC-JP" or
// "UTF-8"), as UTF-8. Nothing when the character set is unknown or `text` is not valid in it.
std::optional<std::string> ToUtf8(std::string_view text, const std::string& charset);

} // namespace util
