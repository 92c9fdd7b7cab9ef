#pragma once

#include "image/color_value.h"
#include "mapgen/color_item_table.h"

#include <cstdint>
#include <optional>

namespace testsupport {

// The item of the highest pair in use whose colour slot equals `color`, if any: the linear walk
// over the table that every faster lookup must agree with.
inline std::optional<std::int32_t> ItemForColor(const mapgen::ColorItemTable& table,
                                                image::ColorValue color) {
    std::optional<std::int32_t> result;
    for (int k = 0; k < table.pairCount(); ++k) {
        if (table.color(k) == color) {
            result = table.item(k);
        }
    }
    return result;
}

} // namespace testsupport
