#pragma once

#include "mapgen/map_tile_reader.h"

#include <string_view>

namespace mapgen {

// Reads, from the start of `text`, a tile written exactly as the converter writes it,
// `<tile x="X" y="Y" z="Z" ground="ITEM"/>` with every value in range, into `tile`, and gives the
// length it took; 0 for anything else, such as another spacing or a tile cut off by the end of
// `text`, which the general reading then takes or refuses.
std::size_t ReadWrittenTile(std::string_view text, MapTile& tile);

} // namespace mapgen
