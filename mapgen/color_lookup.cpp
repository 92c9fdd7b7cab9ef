/*
 * Answers which pair a colour belongs to, from a hash built once out of the table, and falls back
 * to a nearest-colour search whose results are remembered in a second hash. Both hashes probe
 * linearly and stop at a free slot, so they must never fill up. Their sizes are powers of two,
 * which lets a mask wrap the probe.
 */
#include "mapgen/color_lookup.h"

#include <algorithm>
#include <bit>

namespace mapgen {

ColorLookup::ColorLookup(const ColorItemTable& table) : m_nearestSquared(table.nearestSquared()) {
    // At most half full, so a colour that is not there usually meets a free slot at once.
    const auto size =
        std::bit_ceil(std::max<std::size_t>(256, 2 * static_cast<std::size_t>(table.pairCount())));
    // 100 pairs get the minimum of 256 slots, 300 pairs get 1024.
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
            // A repeated colour keeps its entry number but takes the later pair's item: if pairs 0
            // and 4 share a colour with items 10 and 20, the one entry ends with item 20 and pair
            // 4.
            m_items[static_cast<std::size_t>(m_slots[slot].entry)] = table.item(k);
            m_pairs[static_cast<std::size_t>(m_slots[slot].entry)] = k;
        }
    }
    if (m_nearestSquared > 0) {
        m_finder = std::make_shared<const NearestColorFinder>(table);
        m_searched.resize(1024);
        m_searchedMask = static_cast<std::uint32_t>(m_searched.size() - 1);
    }
}

int ColorLookup::nearestAnswer(std::uint32_t key) const {
    std::uint32_t slot = Hash(key) & m_searchedMask;
    for (; m_searched[slot].entry != FreeSlot; slot = (slot + 1) & m_searchedMask) {
        if (m_searched[slot].color == key) {
            // FarColor is stored as a result too, so a colour without a match is not searched
            // again; callers see it as -1.
            return m_searched[slot].entry < 0 ? -1 : m_searched[slot].entry;
        }
    }
    const int answer = searchNearest(key);
    // At most half full, as the table's hash.
    if (2 * (m_searchedCount + 1) > m_searched.size()) {
        // With 1024 slots the 513th colour triggers growth. At the size limit the answer is
        // returned without being stored.
        if (m_searched.size() >= MaxSearchedSlots) {
            return answer < 0 ? -1 : answer;
        }
        growSearched();
        // Growing changes the mask and moves the entries, so the free slot found earlier no longer
        // applies.
        slot = Hash(key) & m_searchedMask;
        while (m_searched[slot].entry != FreeSlot) {
            slot = (slot + 1) & m_searchedMask;
        }
    }
    m_searched[slot] = Slot{key, answer};
    ++m_searchedCount;
    return answer < 0 ? -1 : answer;
}

int ColorLookup::searchNearest(std::uint32_t key) const {
    if (m_finder->colors().empty()) {
        return FarColor;
    }
    const NearestColorFinder::Found found = m_finder->find(static_cast<image::ColorValue>(key));
    if (found.squaredDistance > m_nearestSquared) {
        return FarColor;
    }
    // The found colour is a pair's own, so entryOf meets it in the main hash and does not search
    // again. With 5 entries, a match on entry 2 answers 7.
    return entryCount() + entryOf(m_finder->colors()[found.index]);
}

void ColorLookup::growSearched() const {
    std::vector<Slot> old(2 * m_searched.size());
    old.swap(m_searched);
    m_searchedMask = static_cast<std::uint32_t>(m_searched.size() - 1);
    for (const Slot& s : old) {
        // Compares with FreeSlot rather than testing for a negative entry, which would drop the
        // FarColor results. Stored colours are distinct, so reinserting needs no key comparison.
        if (s.entry != FreeSlot) {
            std::uint32_t slot = Hash(s.color) & m_searchedMask;
            while (m_searched[slot].entry != FreeSlot) {
                slot = (slot + 1) & m_searchedMask;
            }
            m_searched[slot] = s;
        }
    }
}

} // namespace mapgen
