#pragma once

#include "image/bitmap.h"
#include "image/byte_stream.h"
#include "image/color_value.h"
#include "mapgen/color_item_table.h"
#include "mapgen/map_placement.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mapgen {

// Which tiles of a map a picture shows: those of one floor, with the tile at (originX, originY)
// at the picture's top-left corner.
struct MapView {
    std::uint32_t floor = MapPlacement{}.floor;
    std::uint32_t originX = MapPlacement{}.originX;
    std::uint32_t originY = MapPlacement{}.originY;
};

// The smallest picture that holds every tile of the view's floor that lies at or right of and
// below the origin; 0 x 0 when there is none.
struct MapExtent {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Reads the map document in `stream` (see ReadMapTiles) for the extent of `view`'s tiles.
MapExtent FindMapExtent(image::ByteStream& stream, const MapView& view);

// A map drawn as a picture, and what the picture could not show in a pair's colour.
struct MapPicture {
    image::Bitmap picture;
    image::ColorValue emptyColor = 0; // places without a tile
    std::uint64_t emptyPlaces = 0;
    image::ColorValue unknownColor = 0;                 // tiles of items that no pair has
    std::map<std::int32_t, std::uint64_t> unknownItems; // such items, with their tiles
    std::uint64_t tilesOutside = 0;                     // tiles of the floor outside the picture
    std::uint64_t tilesOnOtherFloors = 0;
};

// Draws each tile of `view`'s floor from the map document in `stream` into a width x height
// picture, at its x and y less the origin, in the colour of the first pair of `table` whose item,
// or one of whose variants, it is. Tiles of items no pair has, and places without a tile, get two
// colours that no pair uses; a later tile at the same place wins. Throws std::runtime_error for an
// empty size or one past the picture memory limit, and what ReadMapTiles throws.
MapPicture DrawMap(image::ByteStream& stream, const ColorItemTable& table, const MapView& view,
                   std::uint32_t width, std::uint32_t height);

// Gives `use` a stream from the start of a map document, each time it is called.
using MapDocumentReader =
    std::function<void(const std::function<void(image::ByteStream& stream)>& use)>;

// Draws the map document that `read` gives, as DrawMap does, into a picture of `size` or, without
// one, of the extent of `view`'s tiles, which a reading of the whole document before finds.
MapPicture DrawMapDocument(const MapDocumentReader& read, const ColorItemTable& table,
                           const MapView& view, std::optional<MapExtent> size = {});

// What `drawn` shows in colours of no pair and what it leaves out, a sentence a line ("2 places
// without a tile, drawn #000000"); none when every place shows a known item's tile.
std::vector<std::string> UndrawnLines(const MapPicture& drawn);

} // namespace mapgen
