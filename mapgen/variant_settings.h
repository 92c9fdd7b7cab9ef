#pragma once

#include <cstdint>

namespace mapgen {

// What the choice among a pair's variants depends on besides the pixel's place: the floor the
// tiles lie on and the user's seed.
struct VariantSettings {
    std::uint32_t floor = 7;
    std::uint64_t seed = 0;
};

} // namespace mapgen
