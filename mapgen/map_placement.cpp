/*
 * Checks that a placement, and a picture laid at its origin, stay within the map's limits, and
 * writes the header that states the map's size. The overload with a picture size runs the plain
 * check first, so a value out of range is reported by its own name before the far corner is looked
 * at.
 */
#include "mapgen/map_placement.h"

#include <stdexcept>

namespace mapgen {

namespace {

// The limit itself is allowed; the value is unsigned, so there is no lower bound to test.
void CheckLimit(std::uint32_t value, std::uint32_t limit, const char* what) {
    if (value > limit) {
        throw std::invalid_argument(std::string("The ") + what + " " + std::to_string(value) +
                                    " lies outside 0 to " + std::to_string(limit));
    }
}

std::string PairText(std::uint32_t a, std::uint32_t b) {
    return std::to_string(a) + "," + std::to_string(b);
}

} // namespace

void CheckPlacement(const MapPlacement& placement) {
    CheckLimit(placement.originX, MaxMapCoordinate, "origin's x");
    CheckLimit(placement.originY, MaxMapCoordinate, "origin's y");
    CheckLimit(placement.floor, MaxMapFloor, "floor");
    CheckLimit(placement.mapWidth, MaxMapCoordinate, "map width");
    CheckLimit(placement.mapHeight, MaxMapCoordinate, "map height");
}

void CheckPlacement(const MapPlacement& placement, int width, int height) {
    CheckPlacement(placement);
    // The exemption needs all five fields at their defaults; changing just the floor brings the
    // far corner check back.
    if (placement == MapPlacement{}) {
        return;
    }
    // The far corner is the last pixel's tile; an empty picture has none.
    const auto farX = static_cast<std::uint64_t>(placement.originX) +
                      static_cast<std::uint64_t>(width > 0 ? width - 1 : 0);
    const auto farY = static_cast<std::uint64_t>(placement.originY) +
                      static_cast<std::uint64_t>(height > 0 ? height - 1 : 0);
    // From x 65530 a width of 6 ends at 65535 and passes, while a width of 10 reaches 65539 and is
    // refused.
    if (farX > MaxMapCoordinate || farY > MaxMapCoordinate) {
        throw std::invalid_argument(
            "A picture of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels at the origin " + PairText(placement.originX, placement.originY) +
            " reaches the tile " + std::to_string(farX) + "," + std::to_string(farY) +
            ", past the largest x and y, " + std::to_string(MaxMapCoordinate));
    }
}

std::string MapHeaderText(const MapPlacement& placement) {
    return "<?xml version=\"1.0\"?>\n<map width=\"" + std::to_string(placement.mapWidth) +
           "\" height=\"" + std::to_string(placement.mapHeight) +
           "\"  templex=\"0\" templey=\"0\" templez=\"0\">";
}

} // namespace mapgen
