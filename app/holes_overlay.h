#pragma once

#include "image/bitmap.h"
#include "image/row_filter.h"
#include "lists/name_list.h"
#include "mapgen/color_item_table.h"
#include "mapgen/color_lookup.h"
#include "mapgen/nearest_color_finder.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace app {

// The holes of the map on the preview: for one table, each pixel shown as the unmatched mask
// shows it (matched pixels faded, the others magenta), and the words for a pixel under the
// pointer.
class HolesOverlay final : public image::RowFilter {
public:
    // `names`, when given, names the table's pairs in the words; it outlives the overlay.
    explicit HolesOverlay(const mapgen::ColorItemTable& table,
                          const lists::NameList* names = nullptr);

    void filter(std::span<std::uint32_t> pixels) const override;

    // The pixel's colour as "#RRGGBB", its colour value and the item it becomes, or "no tile"
    // and the nearest table colour, each item with its pair's name when it has one; then how many
    // pixels of `picture` match no pair.
    QString describe(const image::Bitmap& picture, image::ColorValue color) const;

private:
    std::uint64_t holes(const image::Bitmap& picture) const;
    // "item <item>", followed by its pair's name in quotes when it has one.
    QString itemText(image::ColorValue color) const;

    mapgen::ColorLookup m_lookup;
    mapgen::NearestColorFinder m_nearest;
    const lists::NameList* m_names;
    // The count, found once for the pixels it was asked about.
    mutable const std::uint32_t* m_countedPixels = nullptr;
    mutable std::optional<std::uint64_t> m_holes;
};

} // namespace app
