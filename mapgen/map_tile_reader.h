#pragma once

#include "image/byte_stream.h"
#include "mapgen/map_placement.h"
#include "mapgen/map_tile.h"

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

namespace mapgen {

// What cannot be read in a map document, with the line (from 1) where it is.
class MapReadError : public std::runtime_error {
public:
    MapReadError(std::uint64_t line, const std::string& what);
    std::uint64_t line() const { return m_line; }

private:
    std::uint64_t m_line;
};

// What to tell the user of `error` in the map that `mapName` names, as in "The map
// \"/maps/a.xml\" cannot be read: line 3: a tile without y".
std::string MapReadFailureText(const std::string& mapName, const MapReadError& error);

// What takes the tiles read, a batch at a time.
using TilesSink = std::function<void(std::span<const MapTile>)>;

// Reads a map document, `<map ...>` holding `<tile x="X" y="Y" z="Z" ground="ITEM"/>` elements,
// from `stream` and gives its tiles to `onTiles` in document order, in batches; after a failure
// the tiles of the last batch are not given. Attributes may come in any
// order with either quote, spacing and line ends may be any that XML allows, and comments,
// processing instructions and a document type declaration are passed over; other attributes of a
// tile and every attribute of the map are ignored. Memory stays bounded whatever the length.
// Throws MapReadError for what is not such a document: another element, text between tiles, a
// tile without one of the four attributes or with a value that is no whole number in range
// (x and y 0 to MaxMapCoordinate, z 0 to MaxMapFloor, ground a 32-bit integer), or an end
// before `</map>`. The stream's own failures pass through.
void ReadMapTiles(image::ByteStream& stream, const TilesSink& onTiles);

} // namespace mapgen
