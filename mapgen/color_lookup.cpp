#include "mapgen/color_lookup.h"

#include <algorithm>
#include <bit>

namespace mapgen {

ColorLookup::ColorLookup(const ColorItemTable& table) {
    // At most half full, so a colour that is not there usually meets a free slot at once.
    const auto size =
        std::bit_ceil(std::max<std::size_t>(256, 2 * static_cast<std::size_t>(table.pairCount())));
    m_slots.resize(size);
    m_mask = static_cast<std::uint32_t>(size - 1);
    for (int k = 0; k < table.pairCount(); ++k) {
        const auto key = static_cast<std::uint32_t>(table.color(k));
        std::uint32_t slot = Hash(key) & m_mask;
        while (m_slots[slot].entry >= 0 && m_slots[slot].color != key) {
            slot = (slot + 1) & m_mask;
        }
        if (m_slots[slot].entry < 0) {
            m_slots[slot] = Slot{key, entryCount()};
            m_items.push_back(table.item(k));
            m_pairs.push_back(k);
        } else {
            m_items[static_cast<std::size_t>(m_slots[slot].entry)] = table.item(k);
            m_pairs[static_cast<std::size_t>(m_slots[slot].entry)] = k;
        }
    }
}

} // namespace mapgen
