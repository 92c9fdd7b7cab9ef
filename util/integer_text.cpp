/*
 * Reads a signed 32-bit number by taking off a sign and then a hexadecimal prefix, and adding up
 * the remaining digits in 64 bits against a limit chosen from both. StrToInt skips no blanks, so
 * padded text has to go through Trim first. Each rejection passes the caller's text with its sign
 * and prefix to one helper, which shortens and quotes it.
 */
#include "util/integer_text.h"

#include <stdexcept>
#include <string>

namespace util {

namespace {

bool IsBlankOrControl(char c) {
    // Without the cast, a byte such as 0xC3 would be negative where char is signed and would count
    // as a blank.
    return static_cast<unsigned char>(c) < 33;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

[[noreturn]] void ThrowNotAnInteger(std::string_view text) {
    const std::string quoted = text.size() > QuotedTextLimit
                                   ? std::string(text.substr(0, QuotedTextLimit)) + "..."
                                   : std::string(text);
    throw std::runtime_error("'" + quoted + "' is not a valid integer value");
}

} // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlankOrControl(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlankOrControl(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::int32_t StrToInt(std::string_view text) {
    std::string_view rest = text;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    bool hex = false;
    if (!rest.empty() && (rest.front() == '$' || rest.front() == 'x' || rest.front() == 'X')) {
        hex = true;
        rest.remove_prefix(1);
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        hex = true;
        rest.remove_prefix(2);
    }
    // A sign or prefix with no digits after it, such as "-" or "0x", is refused here.
    if (rest.empty()) {
        ThrowNotAnInteger(text);
    }

    // The magnitude stays below 2^33 while digits are added, so it never overflows.
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    const std::uint64_t base = hex ? 16 : 10;
    std::uint64_t magnitude = 0;
    for (char c : rest) {
        const int digit = hex ? HexDigitValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0) {
            ThrowNotAnInteger(text);
        }
        magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
        if (magnitude > limit) {
            ThrowNotAnInteger(text);
        }
    }
    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative) {
        // Unsigned negation wraps modulo 2^32: for "-2147483648" the magnitude 0x80000000 negates
        // to itself and converts to the lowest value, and "-$FFFFFFFF" gives 1.
        bits = 0u - bits;
    }
    return static_cast<std::int32_t>(bits);
}

} // namespace util
