/*
 * Reads one tile line back into a MapTile, accepting only the fixed pieces in their order with
 * numbers in range between them. The helpers share a cursor that moves past what they recognise
 * and stays put when they fail, and `read` chains them so that the first failure ends the parse.
 */
#include "mapgen/tile_line.h"

#include <cstdint>
#include <cstring>

namespace mapgen {

namespace {

bool TakeText(const char*& at, const char* end, std::string_view text) {
    // The length is compared first, so that memcmp never reads past `end`.
    if (static_cast<std::size_t>(end - at) < text.size() ||
        std::memcmp(at, text.data(), text.size()) != 0) {
        return false;
    }
    at += text.size();
    return true;
}

// Up to ten digits, so that nothing overflows, of a value at most `highest`, followed by
// something other than a digit.
bool TakeNumber(const char*& at, const char* end, std::uint32_t highest, std::uint32_t& value) {
    constexpr std::ptrdiff_t MostDigits = 10;
    std::uint64_t number = 0;
    const char* digit = at;
    while (digit < end && digit - at < MostDigits && *digit >= '0' && *digit <= '9') {
        number = number * 10 + static_cast<std::uint64_t>(*digit - '0');
        ++digit;
    }
    // A number that touches `end` is refused, as its remaining digits may have been cut off.
    if (digit == at || digit == end || (*digit >= '0' && *digit <= '9') || number > highest) {
        return false;
    }
    at = digit;
    value = static_cast<std::uint32_t>(number);
    return true;
}

bool TakeItem(const char*& at, const char* end, std::int32_t& item) {
    const bool negative = at < end && *at == '-';
    const char* digits = negative ? at + 1 : at;
    std::uint32_t magnitude = 0;
    // The negative range reaches one further: -2147483648 is taken, 2147483648 is not.
    if (!TakeNumber(digits, end, negative ? 2147483648u : 2147483647u, magnitude)) {
        return false;
    }
    at = digits;
    // Negated in 64 bits, because 2147483648 has no positive 32-bit signed form.
    item = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
    return true;
}

} // namespace

std::size_t TileLine::read(std::string_view text, MapTile& tile) {
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    // Filled apart from `tile`, which so keeps its value when a later piece fails.
    MapTile read;
    if (!TakeText(at, end, ColumnStart) || !TakeNumber(at, end, MaxMapCoordinate, read.x) ||
        !TakeText(at, end, RowStart) || !TakeNumber(at, end, MaxMapCoordinate, read.y) ||
        !TakeText(at, end, FloorStart) || !TakeNumber(at, end, MaxMapFloor, read.z) ||
        !TakeText(at, end, GroundStart) || !TakeItem(at, end, read.item) ||
        !TakeText(at, end, ItemEnd)) {
        return 0;
    }
    tile = read;
    return static_cast<std::size_t>(at - text.data());
}

} // namespace mapgen
