#pragma once

#include <string>
#include <string_view>

namespace util {

// The characters '0' to '9' of `text`, in their order; everything else is dropped.
std::string DigitsOnly(std::string_view text);

// `text` with the letters A to Z made lowercase; every other byte stays.
std::string AsciiLowercase(std::string text);

} // namespace util
