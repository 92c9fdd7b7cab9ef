/*
 * Turns a map document into a picture by giving each tile of one floor the colour of a table pair
 * that has its item. FindMapExtent and DrawMap each read a stream from start to end, and
 * DrawMapDocument runs the first before the second when no size is given, which is why it takes a
 * reader that can open the document twice. DrawMap also counts what it could not show, and
 * UndrawnLines puts those counts into sentences.
 */
#include "mapgen/map_picture.h"

#include "image/rgb_text.h"
#include "mapgen/map_tile_reader.h"

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace mapgen {

namespace {

// The colours of the table's items, each from the first pair that has it, and the colours no
// pair uses.
class ItemColors {
public:
    // try_emplace keeps the first entry, so the pair order decides, for variants as for items. If
    // pair 0 is item 100 in red with variant 101 and pair 1 is item 101 in blue, item 101 is drawn
    // red. Blue still goes into m_used, so it is not picked for empty or unknown places.
    explicit ItemColors(const ColorItemTable& table) {
        for (int i = 0; i < table.pairCount(); ++i) {
            if (image::IsPixelColor(table.color(i))) {
                m_colors.try_emplace(table.item(i), table.color(i));
                for (const ItemVariant& variant : table.variants(i)) {
                    m_colors.try_emplace(variant.item, table.color(i));
                }
                m_used.insert(table.color(i));
            }
        }
    }

    const image::ColorValue* colorOf(std::int32_t item) const {
        const auto found = m_colors.find(item);
        return found == m_colors.end() ? nullptr : &found->second;
    }

    // The first colour from `start` on, stepping by `step`, that no pair uses.
    image::ColorValue unusedFrom(image::ColorValue start, image::ColorValue step) const {
        image::ColorValue color = start;
        // If a pair has black, the search from 0x000000 by 1 gives 0x000001; from magenta by -1
        // the next is 0xFF00FE.
        while (m_used.contains(color)) {
            color += step;
        }
        return color;
    }

private:
    std::unordered_map<std::int32_t, image::ColorValue> m_colors;
    std::unordered_set<image::ColorValue> m_used;
};

// Where a tile lies in a picture of the view, when it lies right of and below the origin.
bool PlaceOf(const MapTile& tile, const MapView& view, std::uint32_t& column, std::uint32_t& row) {
    // The coordinates are unsigned, so a tile left of or above the origin has to be turned away
    // before the subtraction, which would wrap to a huge column or row.
    if (tile.z != view.floor || tile.x < view.originX || tile.y < view.originY) {
        return false;
    }
    column = tile.x - view.originX;
    row = tile.y - view.originY;
    return true;
}

std::string Plural(std::uint64_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

MapExtent FindMapExtent(image::ByteStream& stream, const MapView& view) {
    MapExtent extent;
    ReadMapTiles(stream, [&](std::span<const MapTile> tiles) {
        for (const MapTile& tile : tiles) {
            std::uint32_t column = 0;
            std::uint32_t row = 0;
            if (PlaceOf(tile, view, column, row)) {
                // A size is the last index plus one: with the origin at 20,20, a tile at 25,22 has
                // column 5 and row 2 and needs 6 x 3.
                extent.width = std::max(extent.width, column + 1);
                extent.height = std::max(extent.height, row + 1);
            }
        }
    });
    return extent;
}

MapPicture DrawMap(image::ByteStream& stream, const ColorItemTable& table, const MapView& view,
                   std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) {
        throw std::runtime_error("The picture would be empty: no tile on floor " +
                                 std::to_string(view.floor) + " at or after the origin");
    }
    // The sides are compared first, so that the casts to int only see values up to 65536.
    if (width > MaxMapCoordinate + 1 || height > MaxMapCoordinate + 1 ||
        image::Bitmap::ExceedsPixelLimit(static_cast<int>(width), static_cast<int>(height))) {
        throw std::runtime_error("A picture of " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels is larger than the 1 GiB " +
                                 "that a picture may take");
    }
    const ItemColors colors(table);
    MapPicture result;
    // Black and magenta when no pair has them, as a paint program shows nothing and a fault.
    result.emptyColor = colors.unusedFrom(0x000000, 1);
    result.unknownColor = colors.unusedFrom(0xFF00FF, -1);
    result.picture =
        image::Bitmap(static_cast<int>(width), static_cast<int>(height), result.emptyColor);
    std::uint32_t* pixels = nullptr; // unshared once, at the first tile
    std::int32_t lastItem = 0;
    bool lastKnown = false;
    std::uint32_t lastWord = 0;
    const auto draw = [&](const MapTile& tile) {
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        if (tile.z != view.floor) {
            ++result.tilesOnOtherFloors;
            return;
        }
        // The floor already matches here, so a false PlaceOf means the tile lies left of or above
        // the origin.
        if (!PlaceOf(tile, view, column, row) || column >= width || row >= height) {
            ++result.tilesOutside;
            return;
        }
        // Neighbouring tiles mostly share an item, so the last answer is kept.
        if (tile.item != lastItem || pixels == nullptr) {
            // The null pointer brings the first tile here whatever its item; otherwise an item 0
            // would match the start value of lastItem and be drawn without a lookup.
            const image::ColorValue* color = colors.colorOf(tile.item);
            lastItem = tile.item;
            lastKnown = color != nullptr;
            lastWord = image::Bitmap::OpaqueBits |
                       static_cast<std::uint32_t>(lastKnown ? *color : result.unknownColor);
            pixels = result.picture.mutableRow(0);
        }
        if (!lastKnown) {
            ++result.unknownItems[tile.item];
        }
        // The index counts from row 0 across the whole picture, so it relies on rows that follow
        // each other without padding.
        pixels[static_cast<std::size_t>(row) * width + column] = lastWord;
    };
    ReadMapTiles(stream, [&](std::span<const MapTile> tiles) {
        for (const MapTile& tile : tiles) {
            draw(tile);
        }
    });
    // Empty places are counted from the finished picture, because several tiles may share a place
    // and a tile count would not tell. The mask drops the opaque bits before the comparison.
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint32_t* pixels = result.picture.row(static_cast<int>(y));
        for (std::uint32_t x = 0; x < width; ++x) {
            result.emptyPlaces +=
                (pixels[x] & 0xFFFFFFu) == static_cast<std::uint32_t>(result.emptyColor);
        }
    }
    return result;
}

std::vector<std::string> UndrawnLines(const MapPicture& drawn) {
    std::vector<std::string> lines;
    if (drawn.emptyPlaces > 0) {
        lines.push_back(Plural(drawn.emptyPlaces, "place", "places") + " without a tile, drawn " +
                        image::RgbText(drawn.emptyColor));
    }
    if (!drawn.unknownItems.empty()) {
        std::uint64_t tiles = 0;
        std::string items;
        // The map is ordered, so items are listed by rising number: 1 tile of 4526 and 3 of 4527
        // give "4526 (1 tile), 4527 (3 tiles)" and a sum of 4.
        for (const auto& [item, count] : drawn.unknownItems) {
            tiles += count;
            items += (items.empty() ? "" : ", ") + std::to_string(item) + " (" +
                     Plural(count, "tile", "tiles") + ")";
        }
        lines.push_back(Plural(tiles, "tile", "tiles") + " of items that no pair has, drawn " +
                        image::RgbText(drawn.unknownColor) + ": " + items);
    }
    if (drawn.tilesOutside > 0) {
        lines.push_back(Plural(drawn.tilesOutside, "tile", "tiles") +
                        " outside the picture, not drawn");
    }
    if (drawn.tilesOnOtherFloors > 0) {
        lines.push_back(Plural(drawn.tilesOnOtherFloors, "tile", "tiles") +
                        " on other floors, not drawn");
    }
    return lines;
}

MapPicture DrawMapDocument(const MapDocumentReader& read, const ColorItemTable& table,
                           const MapView& view, std::optional<MapExtent> size) {
    if (!size) {
        // `read` has to call its argument before it returns, as `size` is used right after. If no
        // tile is found the extent is 0 x 0, and DrawMap throws.
        read([&](image::ByteStream& stream) { size = FindMapExtent(stream, view); });
    }
    MapPicture drawn;
    read([&](image::ByteStream& stream) {
        drawn = DrawMap(stream, table, view, size->width, size->height);
    });
    return drawn;
}

} // namespace mapgen
