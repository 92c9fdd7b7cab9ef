#pragma once

#include <cstdint>
#include <string>

namespace mapgen {

// The largest x and y a map holds, and the highest floor.
inline constexpr std::uint32_t MaxMapCoordinate = 65535;
inline constexpr std::uint32_t MaxMapFloor = 15;

// Where a run's tiles lie on the map and how large the map says it is: the picture's top-left
// pixel becomes the tile (originX, originY) on `floor`, and the header gives mapWidth x mapHeight.
struct MapPlacement {
    std::uint32_t originX = 20;
    std::uint32_t originY = 20;
    std::uint32_t floor = 7;
    std::uint32_t mapWidth = 9000;
    std::uint32_t mapHeight = 9000;

    bool operator==(const MapPlacement&) const = default;
};

// Throws std::invalid_argument, naming the value at fault, unless the origin, the floor and the map
// size lie within 0 to MaxMapCoordinate, MaxMapFloor and MaxMapCoordinate.
void CheckPlacement(const MapPlacement& placement);
// As above, and also unless every pixel of a `width` x `height` picture lands on a tile within
// MaxMapCoordinate; that message names both the origin and the picture's size. The default
// placement takes any picture, as it did before the placement could be chosen.
void CheckPlacement(const MapPlacement& placement, int width, int height);

// The header of a map document of this placement: the declaration and the map start tag with one
// LF between them.
std::string MapHeaderText(const MapPlacement& placement);

} // namespace mapgen
