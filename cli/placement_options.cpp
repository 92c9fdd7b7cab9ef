/*
 * Declares the options that place a map and turns their parsed values into a MapPlacement. The
 * parser fills the members through the references given in addTo, so placement() gives the user's
 * choice only after parsing; before that it gives the defaults.
 */
#include "cli/placement_options.h"

#include <string>

namespace cli {

namespace {

std::string PairText(std::uint32_t a, std::uint32_t b) {
    return std::to_string(a) + "," + std::to_string(b);
}

} // namespace

CLI::Option* PlacementOptions::addTo(CLI::App& command) {
    // The help shows the values of a default MapPlacement, the same ones that placement() falls
    // back to.
    const mapgen::MapPlacement defaults;
    command
        .add_option("--origin", m_origin,
                    "The tile of the picture's top-left pixel (default " +
                        PairText(defaults.originX, defaults.originY) + ")")
        ->type_name("X,Y")
        ->delimiter(',')
        ->expected(2)
        ->check(CLI::Range(0u, mapgen::MaxMapCoordinate));
    // m_floor already holds its default, so the parser can print it; the two vectors start empty,
    // and their help spells the default out.
    auto* floor = command.add_option("--floor", m_floor, "The floor of the tiles, their z")
                      ->capture_default_str()
                      ->type_name("Z")
                      ->check(CLI::Range(0u, mapgen::MaxMapFloor));
    command
        .add_option("--map-size", m_mapSize,
                    "The map's width and height in its header (default " +
                        PairText(defaults.mapWidth, defaults.mapHeight) + ")")
        ->type_name("W,H")
        ->delimiter(',')
        ->expected(2)
        ->check(CLI::Range(0u, mapgen::MaxMapCoordinate));
    return floor;
}

mapgen::MapPlacement PlacementOptions::placement() const {
    mapgen::MapPlacement placement;
    placement.floor = m_floor;
    // Empty means that the option was not given. Otherwise expected(2) has made sure of both
    // elements: "100,200" gives originX 100 and originY 200.
    if (!m_origin.empty()) {
        placement.originX = m_origin[0];
        placement.originY = m_origin[1];
    }
    if (!m_mapSize.empty()) {
        placement.mapWidth = m_mapSize[0];
        placement.mapHeight = m_mapSize[1];
    }
    return placement;
}

} // namespace cli
