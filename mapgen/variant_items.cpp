/*
 * Lays out the weighted variants of a run's lookup entries in flat arrays, so that a pixel's roll
 * finds its variant by one table read or, for large totals, a binary search. The constructor fills
 * the exact entries first, because the nearest-match answers then copy their choices.
 */
#include "mapgen/variant_items.h"

#include <algorithm>

namespace mapgen {

VariantItems::VariantItems(const ColorLookup& lookup, const ColorItemTable& table,
                           VariantSettings settings)
    : m_runKey(RunKey(settings.floor, settings.seed)),
      m_choiceOfEntry(static_cast<std::size_t>(lookup.answerCount()), -1) {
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
        // Weights 2, 1 and 3 list six rolls: the first variant twice, the second once, the third
        // three times.
        if (choice.total <= RollTableLimit) {
            choice.firstRoll = static_cast<std::uint32_t>(m_rolls.size());
            for (std::uint64_t roll = 0; roll < choice.total; ++roll) {
                m_rolls.push_back(
                    static_cast<std::uint32_t>(choice.firstVariant + choice.pick(roll)));
            }
        }
        m_choiceOfEntry[static_cast<std::size_t>(entry)] = static_cast<int>(m_choices.size());
        m_choices.push_back(std::move(choice));
    }
    // A colour matched by its nearest pair colour takes that pair's variants, as an exact one does.
    for (int answer = lookup.entryCount(); answer < lookup.answerCount(); ++answer) {
        m_choiceOfEntry[static_cast<std::size_t>(answer)] =
            m_choiceOfEntry[static_cast<std::size_t>(lookup.entryOfAnswer(answer))];
    }
}

// With sums 2, 3 and 6, roll 1 gives index 0, roll 2 index 1 and roll 5 index 2. A sum equal to
// the roll is passed over, so a variant of weight 0 is never picked.
std::size_t VariantItems::Choice::pick(std::uint64_t roll) const {
    return static_cast<std::size_t>(std::upper_bound(cumulative.begin(), cumulative.end(), roll) -
                                    cumulative.begin());
}

} // namespace mapgen
