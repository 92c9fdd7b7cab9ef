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

    // The choice of `entry`, -1 when its pair gives its own item.
    int choiceOf(int entry) const { return m_choiceOfEntry[static_cast<std::size_t>(entry)]; }
    // The variant that choice `choice` gives the pixel at (x, y): the hash scaled to the choice's
    // total weight, then the variant whose share of the total holds it.
    std::size_t pick(int choice, std::uint32_t x, std::uint32_t y) const {
        return picker().pick(choice, x, y);
    }

private:
    struct Choice;

public:
    // What pick needs, as plain values that a scan keeps in registers while it writes text.
    struct Picker {
        std::uint64_t runKey;
        const Choice* choices;
        const std::uint32_t* rolls;

        std::size_t pick(int choice, std::uint32_t x, std::uint32_t y) const {
            const Choice& c = choices[choice];
            const std::uint64_t roll = Scaled(PlaceHash(runKey, x, y), c.total);
            return c.rolls >= 0 ? rolls[static_cast<std::size_t>(c.rolls) + roll]
                                : c.firstVariant + c.pick(roll);
        }
    };
    Picker picker() const { return {m_runKey, m_choices.data(), m_rolls.data()}; }

    std::size_t variantCount() const { return m_items.size(); }
    std::int32_t variantItem(std::size_t variant) const { return m_items[variant]; }

private:
    // Totals up to this are looked up in a table of a variant for each roll, with no branch.
    static constexpr std::uint64_t RollTableLimit = 4096;

    struct Choice {
        std::size_t firstVariant = 0;
        std::uint64_t total = 0;
        std::int64_t rolls = -1; // where its table of rolls starts, -1 for none
        std::vector<std::uint64_t> cumulative; // the weights summed up to each variant

        // The first variant whose sum passes `roll`, 0 <= roll < total.
        std::size_t pick(std::uint64_t roll) const;
    };

    // `hash` scaled to [0, total) by its high half; total < 2^32 (see MaxVariantTotal).
    static std::uint64_t Scaled(std::uint64_t hash, std::uint64_t total) {
        return ((hash >> 32) * total) >> 32;
    }

    std::uint64_t m_runKey;
    std::vector<int> m_choiceOfEntry;
    std::vector<Choice> m_choices;
    std::vector<std::uint32_t> m_rolls; // the variant, by choice and roll
    std::vector<std::int32_t> m_items;
};

} // namespace mapgen
