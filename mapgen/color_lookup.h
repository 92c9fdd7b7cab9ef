#pragma once

#include "image/color_value.h"
#include "mapgen/color_item_table.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace mapgen {

// The last pixel's colour and its entry, for a walk over pixels that looks a colour up only where
// it changes: neighbouring pixels mostly share their colour.
struct LastColor {
    std::uint32_t color = 0;
    int entry = -1;
};

// The item of the highest pair in use that holds a colour, for one table, as a small hash from
// colour to item, made once per run. Each distinct colour of the pairs in use is one entry,
// numbered from 0 in the order of the colour's first pair; its item is that of the colour's highest
// pair. Later changes to the table do not reach the lookup.
class ColorLookup {
public:
    explicit ColorLookup(const ColorItemTable& table);

    // The entry of `color`, or -1 when no pair in use holds it.
    int entryOf(image::ColorValue color) const {
        const auto key = static_cast<std::uint32_t>(color);
        for (std::uint32_t slot = Hash(key) & m_mask;; slot = (slot + 1) & m_mask) {
            const Slot& s = m_slots[slot];
            if (s.entry < 0 || s.color == key) {
                return s.entry;
            }
        }
    }

    // The state of a walk before its first pixel.
    LastColor walkStart() const { return {0, entryOf(0)}; }
    // The entry of a pixel's colour (its low 24 bits), looked up only when it differs from the
    // last pixel's.
    int entryOfPixel(std::uint32_t pixel, LastColor& last) const {
        const std::uint32_t color = pixel & 0xFFFFFFu;
        if (color != last.color) {
            last = {color, entryOf(static_cast<image::ColorValue>(color))};
        }
        return last.entry;
    }

    std::optional<std::int32_t> item(image::ColorValue color) const {
        const int entry = entryOf(color);
        if (entry < 0) {
            return std::nullopt;
        }
        return m_items[static_cast<std::size_t>(entry)];
    }

    int entryCount() const { return static_cast<int>(m_items.size()); }
    std::int32_t entryItem(int entry) const { return m_items.at(static_cast<std::size_t>(entry)); }
    // The pair whose item the entry gives, counted from 0: the highest pair holding its colour.
    int entryPair(int entry) const { return m_pairs.at(static_cast<std::size_t>(entry)); }

private:
    struct Slot {
        std::uint32_t color = 0;
        int entry = -1; // -1: free
    };

    static std::uint32_t Hash(std::uint32_t key) {
        // Fibonacci hashing; the high bits are the best mixed, so they are folded down.
        const std::uint32_t h = key * 0x9E3779B1u;
        return h ^ (h >> 16);
    }

    std::vector<Slot> m_slots;
    std::uint32_t m_mask = 0;
    std::vector<std::int32_t> m_items;
    std::vector<int> m_pairs;
};

} // namespace mapgen
