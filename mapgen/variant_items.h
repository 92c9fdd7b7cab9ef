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
    // The variant that choice `choice` gives the pixel at (x, y).
    std::size_t pick(int choice, std::uint32_t x, std::uint32_t y) const {
        const Choice& c = m_choices[static_cast<std::size_t>(choice)];
        const std::uint64_t hash = VariantHash(x, y, m_settings.floor, m_settings.seed);
        return c.firstVariant + c.pick(hash % c.total);
    }
    // The variants of choice `choice`, [first, end).
    std::size_t firstVariant(int choice) const {
        return m_choices[static_cast<std::size_t>(choice)].firstVariant;
    }
    std::size_t endVariant(int choice) const {
        const Choice& c = m_choices[static_cast<std::size_t>(choice)];
        return c.firstVariant + c.cumulative.size();
    }

    std::size_t variantCount() const { return m_items.size(); }
    std::int32_t variantItem(std::size_t variant) const { return m_items[variant]; }

private:
    struct Choice {
        std::size_t firstVariant = 0;
        std::vector<std::uint64_t> cumulative; // the weights summed up to each variant
        std::uint64_t total = 0;

        // The first variant whose sum passes `roll`, 0 <= roll < total.
        std::size_t pick(std::uint64_t roll) const;
    };

    VariantSettings m_settings;
    std::vector<int> m_choiceOfEntry;
    std::vector<Choice> m_choices;
    std::vector<std::int32_t> m_items;
};

} // namespace mapgen
