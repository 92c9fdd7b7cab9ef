#pragma once

#include "image/color_value.h"
#include "mapgen/color_item_table.h"
#include "mapgen/nearest_color_finder.h"

#include <cstdint>
#include <memory>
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
//
// With a table whose nearest() is above 0, a colour that no pair holds but whose nearest pair
// colour lies within it has the answer entryCount() + that colour's entry: the same item, told
// apart. Such colours are searched once and kept in a hash of their own, so a lookup changes the
// object and one lookup must not be shared between threads.
class ColorLookup {
public:
    explicit ColorLookup(const ColorItemTable& table);

    // The answer for `color`: its entry, its nearest colour's entry plus entryCount(), or -1 when
    // it has neither.
    int entryOf(image::ColorValue color) const {
        const auto key = static_cast<std::uint32_t>(color);
        for (std::uint32_t slot = Hash(key) & m_mask;; slot = (slot + 1) & m_mask) {
            const Slot& s = m_slots[slot];
            if (s.entry < 0) {
                return m_nearestSquared > 0 ? nearestAnswer(key) : -1;
            }
            if (s.color == key) {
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
        return m_items[static_cast<std::size_t>(entryOfAnswer(entry))];
    }

    int entryCount() const { return static_cast<int>(m_items.size()); }
    // The number of answers a colour can have: entryCount(), twice over when the table matches
    // nearest colours.
    int answerCount() const { return m_nearestSquared > 0 ? 2 * entryCount() : entryCount(); }
    // Whether an answer is that of a colour matched by its nearest pair colour.
    bool isNearest(int answer) const { return answer >= entryCount(); }
    // The entry of an answer.
    int entryOfAnswer(int answer) const {
        return isNearest(answer) ? answer - entryCount() : answer;
    }
    // The item of an answer.
    std::int32_t entryItem(int answer) const {
        return m_items.at(static_cast<std::size_t>(entryOfAnswer(answer)));
    }
    // The pair whose item the answer gives, counted from 0: the highest pair holding its colour.
    int entryPair(int answer) const {
        return m_pairs.at(static_cast<std::size_t>(entryOfAnswer(answer)));
    }

private:
    static constexpr int FreeSlot = -1;
    static constexpr int FarColor = -2; // searched, and no pair colour lies near enough

    struct Slot {
        std::uint32_t color = 0;
        int entry = FreeSlot;
    };

    // The answer for a colour that no pair holds, searched the first time it is asked for.
    int nearestAnswer(std::uint32_t key) const;
    int searchNearest(std::uint32_t key) const;
    void growSearched() const;
    // The hash of searched colours grows up to this many slots (512 KB) and no further: measured,
    // a search costs less than a lookup in a hash that has outgrown the processor's cache, so a
    // picture of more colours has the rest searched each time they appear.
    static constexpr std::size_t MaxSearchedSlots = std::size_t{1} << 16;

    static std::uint32_t Hash(std::uint32_t key) {
        // Fibonacci hashing; the high bits are the best mixed, so they are folded down.
        const std::uint32_t h = key * 0x9E3779B1u;
        return h ^ (h >> 16);
    }

    std::vector<Slot> m_slots;
    std::uint32_t m_mask = 0;
    mutable std::vector<Slot> m_searched;
    mutable std::uint32_t m_searchedMask = 0;
    mutable std::size_t m_searchedCount = 0;
    std::vector<std::int32_t> m_items;
    std::vector<int> m_pairs;
    std::uint32_t m_nearestSquared = 0;
    std::shared_ptr<const NearestColorFinder> m_finder; // when the table matches nearest colours
};

} // namespace mapgen
