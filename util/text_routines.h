#pragma once

#include <string>
#include <string_view>

namespace util {

// `count` CR LF pairs; the empty string for a count of 0 or less.
std::string LineBreaks(int count);

// The characters '0' to '9' of `text`, in their order; everything else is dropped.
std::string DigitsOnly(std::string_view text);

// `text` with the letters A to Z made lowercase; every other byte stays.
std::string AsciiLowercase(std::string text);

// `path` with a backslash at its end; only a backslash counts as already ending it.
std::string IncludeBackslash(std::string_view path);

} // namespace util
