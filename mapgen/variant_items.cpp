#include "mapgen/variant_items.h"

#include <algorithm>

namespace mapgen {

VariantItems::VariantItems(const ColorLookup& lookup, const ColorItemTable& table,
                           VariantSettings settings)
    : m_settings(settings), m_choiceOfEntry(static_cast<std::size_t>(lookup.entryCount()), -1) {
    for (int entry = 0; entry < lookup.entryCount(); ++entry) {
        const ItemVariants& variants = table.variants(lookup.entryPair(entry));
        if (variants.empty()) {
            continue;
        }
        Choice choice;
        choice.firstVariant = m_items.size();
        for (const ItemVariant& variant : variants) {
            choice.total += variant.weight;
            choice.cumulative.push_back(choice.total);
            m_items.push_back(variant.item);
        }
        m_choiceOfEntry[static_cast<std::size_t>(entry)] = static_cast<int>(m_choices.size());
        m_choices.push_back(std::move(choice));
    }
}

std::size_t VariantItems::Choice::pick(std::uint64_t roll) const {
    return static_cast<std::size_t>(
        std::upper_bound(cumulative.begin(), cumulative.end(), roll) - cumulative.begin());
}

} // namespace mapgen
