#pragma once

#include <cstdint>

namespace mapgen {

// One tile of a map document, as its attributes say.
struct MapTile {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t z = 0;
    std::int32_t item = 0; // the ground attribute

    friend bool operator==(const MapTile&, const MapTile&) = default;
};

} // namespace mapgen
