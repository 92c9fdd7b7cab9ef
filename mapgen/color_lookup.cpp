#include "mapgen/color_lookup.h"

#include <algorithm>
#include <bit>

namespace mapgen {

ColorLookup::ColorLookup(const ColorItemTable& table) : m_nearestSquared(table.nearestSquared()) {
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
            ++m_used;
            m_items.push_back(table.item(k));
            m_pairs.push_back(k);
        } else {
            m_items[static_cast<std::size_t>(m_slots[slot].entry)] = table.item(k);
            m_pairs[static_cast<std::size_t>(m_slots[slot].entry)] = k;
        }
    }
    if (m_nearestSquared > 0) {
        m_finder = std::make_shared<const NearestColorFinder>(table);
    }
}

int ColorLookup::searchNearest(std::uint32_t key, std::uint32_t free) const {
    int answer = FarColor;
    if (!m_finder->colors().empty()) {
        const NearestColorFinder::Found found = m_finder->find(static_cast<image::ColorValue>(key));
        if (found.squaredDistance <= m_nearestSquared) {
            answer = entryCount() + entryOf(m_finder->colors()[found.index]);
        }
    }
    if (2 * (m_used + 1) <= m_slots.size()) {
        m_slots[free] = Slot{key, answer};
        ++m_used;
    } else if (m_slots.size() < MaxSlots) {
        growAndInsert(key, answer);
    }
    // A picture of more colours than that has the rest searched each time they appear.
    return answer < 0 ? -1 : answer;
}

void ColorLookup::growAndInsert(std::uint32_t key, int entry) const {
    std::vector<Slot> old(2 * m_slots.size());
    old.swap(m_slots);
    m_mask = static_cast<std::uint32_t>(m_slots.size() - 1);
    m_used = 0;
    auto place = [this](const Slot& s) {
        std::uint32_t slot = Hash(s.color) & m_mask;
        while (m_slots[slot].entry != FreeSlot) {
            slot = (slot + 1) & m_mask;
        }
        m_slots[slot] = s;
        ++m_used;
    };
    for (const Slot& s : old) {
        if (s.entry != FreeSlot) {
            place(s);
        }
    }
    place(Slot{key, entry});
}

} // namespace mapgen
