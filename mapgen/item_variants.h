#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mapgen {

// One item a pair's pixel may become, and its weight among the pair's other variants.
struct ItemVariant {
    std::int32_t item = 0;
    std::uint32_t weight = 1;

    friend bool operator==(const ItemVariant&, const ItemVariant&) = default;
};

// A pair's variants; none when the pair gives its own item only.
using ItemVariants = std::vector<ItemVariant>;

// The largest weight a variant may have, and the largest sum of a line's weights.
inline constexpr std::uint32_t MaxVariantWeight = 1000000;
inline constexpr std::uint64_t MaxVariantTotal = UINT32_MAX;

// The variants of a variant-list line: words apart by blanks, each an item with an optional
// weight, `4526*3 4527` (weight 1 where none is given); a line of blanks holds none. Throws
// std::runtime_error naming the word at fault: "'x' is not an item", "'4526*x' has no valid
// weight", "'4526*0' has weight 0", or the word whose weight takes the sum past MaxVariantTotal.
ItemVariants ParseVariantLine(std::string_view line);

// The line that ParseVariantLine reads back as `variants`: weights of 1 are left out.
std::string VariantLineText(const ItemVariants& variants);

} // namespace mapgen
