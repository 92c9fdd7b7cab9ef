#pragma once

#include "lists/list_file.h"

#include <array>
#include <cstdint>

namespace lists {

struct DefaultPair {
    std::int32_t item;
    std::int32_t color;
};

// The eleven pairs a list is seeded from when its file is missing, in this order.
inline constexpr std::array<DefaultPair, 11> DefaultPairs{{
    {4608, 13369395},
    {2767, 26112},
    {101, 0},
    {724, 10066329},
    {231, 10079487},
    {351, 3368601},
    {598, 26367},
    {671, 16777164},
    {918, 6710886},
    {4756, 52224},
    {6353, 65280},
}};

// Which column of DefaultPairs seeds a list.
enum class Column { Item, Color };

// The decimal texts of one column of DefaultPairs, in row order.
Lines DefaultLines(Column column);

} // namespace lists
