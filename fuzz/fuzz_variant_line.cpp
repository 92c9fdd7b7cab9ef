// A variant line either gives variants whose weights are in range and whose text reads back as
// the same variants, or fails with std::runtime_error; nothing else.
#include "mapgen/item_variants.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    mapgen::ItemVariants variants;
    try {
        variants = mapgen::ParseVariantLine(line);
    } catch (const std::runtime_error&) {
        return 0;
    }
    std::uint64_t total = 0;
    for (const mapgen::ItemVariant& variant : variants) {
        if (variant.weight == 0 || variant.weight > mapgen::MaxVariantWeight) {
            std::abort();
        }
        total += variant.weight;
    }
    if (total > mapgen::MaxVariantTotal ||
        mapgen::ParseVariantLine(mapgen::VariantLineText(variants)) != variants) {
        std::abort();
    }
    return 0;
}
