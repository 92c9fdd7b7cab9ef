#pragma once

#include <cstdint>

namespace mapgen {

// The finalizer of splitmix64: every input bit reaches every output bit.
constexpr std::uint64_t MixBits(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// The part of the variant hash that a whole run shares: its floor and seed.
constexpr std::uint64_t RunKey(std::uint32_t z, std::uint64_t seed) {
    return MixBits(seed ^ MixBits(z));
}

// The hash of a pixel's place under a run's key.
constexpr std::uint64_t PlaceHash(std::uint64_t runKey, std::uint32_t x, std::uint32_t y) {
    return MixBits(runKey ^ ((static_cast<std::uint64_t>(x) << 32) | y));
}

// The hash that picks a tile's variant: fixed for all time, as documents made with it must come
// out the same in every version.
constexpr std::uint64_t VariantHash(std::uint32_t x, std::uint32_t y, std::uint32_t z,
                                    std::uint64_t seed) {
    return PlaceHash(RunKey(z, seed), x, y);
}

} // namespace mapgen
