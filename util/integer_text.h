#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace util {

// `text` without its leading and trailing bytes below 33 (blanks and control characters); bytes
// of 128 and above are kept.
std::string_view Trim(std::string_view text);

// The integer that `text` spells, in the classic form: an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x" or "0x" (prefix and digits in either case). A decimal value
// must lie in the signed 32-bit range; a hexadecimal one may reach FFFFFFFF and then stands for
// the 32-bit two's complement value (so "$FFFFFFFF" is -1, and a minus sign negates modulo 2^32).
// Leading zeros are allowed in both. Throws std::runtime_error
// "'<text>' is not a valid integer value" for anything else, the empty text included; a text longer
// than QuotedTextLimit bytes is quoted by its first QuotedTextLimit bytes and "...".
std::int32_t StrToInt(std::string_view text);

inline constexpr std::size_t QuotedTextLimit = 100;

} // namespace util
