#pragma once

#include "mapgen/map_placement.h"

#include <CLI/CLI.hpp>

#include <vector>

namespace cli {

// --origin X,Y, --floor Z and --map-size W,H: where a run's tiles lie and the size its header
// gives, each within the map's limits, the defaults those of mapgen::MapPlacement.
class PlacementOptions {
public:
    // Adds the three options; gives --floor, which a command may exclude from others.
    CLI::Option* addTo(CLI::App& command);

    mapgen::MapPlacement placement() const;

private:
    std::vector<unsigned> m_origin;
    unsigned m_floor = mapgen::MapPlacement{}.floor;
    std::vector<unsigned> m_mapSize;
};

} // namespace cli
