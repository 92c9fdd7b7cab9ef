#pragma once

#include "mapgen/color_item_table.h"

#include <CLI/CLI.hpp>

namespace cli {

// --nearest D: a pixel whose colour no pair holds takes the item of its nearest table colour
// when that lies at most D away in RGB space (as `colors` measures it); 0, the default, matches
// exact colours only.
class NearestOption {
public:
    void addTo(CLI::App& command);

    double distance() const { return m_distance; }
    bool matchesNearest() const { return m_distance > 0; }
    // The run's table: `table` with this distance.
    mapgen::ColorItemTable tableFor(const mapgen::ColorItemTable& table) const;

private:
    double m_distance = 0;
};

} // namespace cli
