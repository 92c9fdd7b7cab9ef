#pragma once

#include "mapgen/color_item_table.h"
#include "mapgen/color_lookup.h"
#include "mapgen/item_variants.h"
#include "mapgen/variant_hash.h"
#include "mapgen/variant_settings.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mapgen {

// The variants of one run's lookup entries, made once per run: an entry whose pair has variants
// has a choice, and a pixel of it becomes the variant that the hash of its place picks by weight.
// The variants of all choices are numbered together from 0.
class VariantItems {
public:
    VariantItems(const ColorLookup& lookup, const ColorItemTable& table, VariantSettings settings);

    // The choice of a lookup answer (an entry or a nearest match of one), -1 when its pair gives
    // its own item.
    int choiceOf(int answer) const { return m_choiceOfEntry[static_cast<std::size_t>(answer)]; }
    // The variant that choice `choice` gives the pixel at (x, y): the hash scaled to the choice's
    // total weight (its roll), then the variant whose share of the total holds it.
    std::size_t pick(int choice, std::uint32_t x, std::uint32_t y) const {
        const std::uint64_t roll = Scaled(PlaceHash(m_runKey, x, y), total(choice));
        const std::uint32_t first = firstRoll(choice);
        return first != NoRolls ? m_rolls[first + roll] : variantOfRoll(choice, roll);
    }

    // The parts of pick, for a scan that keeps them at hand. A choice's rolls are the entries
    // [firstRoll, firstRoll + total) of rolls(), NoRolls for a total too large to list.
    static constexpr std::uint32_t NoRolls = UINT32_MAX;
    std::uint64_t runKey() const { return m_runKey; }
    std::uint32_t total(int choice) const {
        return static_cast<std::uint32_t>(m_choices[static_cast<std::size_t>(choice)].total);
    }
    std::uint32_t firstRoll(int choice) const {
        return m_choices[static_cast<std::size_t>(choice)].firstRoll;
    }
    const std::uint32_t* rolls() const { return m_rolls.data(); }
    std::size_t variantOfRoll(int choice, std::uint64_t roll) const {
        const Choice& c = m_choices[static_cast<std::size_t>(choice)];
        return c.firstVariant + c.pick(roll);
    }
    // `hash` scaled to [0, total) by its high half; total < 2^32 (see MaxVariantTotal).
    static std::uint64_t Scaled(std::uint64_t hash, std::uint64_t total) {
        return ((hash >> 32) * total) >> 32;
    }

    std::size_t variantCount() const { return m_items.size(); }
    std::int32_t variantItem(std::size_t variant) const { return m_items[variant]; }

private:
    // Totals up to this are looked up in a table of a variant for each roll, with no branch.
    static constexpr std::uint64_t RollTableLimit = 4096;

    struct Choice {
        std::size_t firstVariant = 0;
        std::uint64_t total = 0;
        std::uint32_t firstRoll = NoRolls;
        std::vector<std::uint64_t> cumulative; // the weights summed up to each variant

        // The first variant whose sum passes `roll`, 0 <= roll < total.
        std::size_t pick(std::uint64_t roll) const;
    };

    std::uint64_t m_runKey;
    std::vector<int> m_choiceOfEntry; // by answer
    std::vector<Choice> m_choices;
    std::vector<std::uint32_t> m_rolls; // the variant, by choice and roll
    std::vector<std::int32_t> m_items;
};

} // namespace mapgen
