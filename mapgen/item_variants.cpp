/*
 * Converts between a variant line, blank-separated words of the form item or item*weight, and the
 * list of variants it stands for. ParseVariantLine splits the words and keeps the running total,
 * VariantOf and WeightOf read one word, and VariantLineText goes the other way. Errors quote the
 * offending word, shortened if long.
 */
#include "mapgen/item_variants.h"

#include "util/integer_text.h"

#include <algorithm>
#include <stdexcept>

namespace mapgen {

namespace {

bool IsBlank(char c) {
    // Without the cast, bytes from 128 up would be negative where char is signed and would count
    // as blanks.
    return static_cast<unsigned char>(c) < 33;
}

std::string Quoted(std::string_view word) {
    if (word.size() > util::QuotedTextLimit) {
        return "'" + std::string(word.substr(0, util::QuotedTextLimit)) + "...'";
    }
    return "'" + std::string(word) + "'";
}

// The weight after '*': decimal digits only, at most MaxVariantWeight.
std::uint32_t WeightOf(std::string_view digits, std::string_view word) {
    std::uint32_t weight = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            throw std::runtime_error(Quoted(word) + " has no valid weight");
        }
        // Kept just past the limit once it is passed, so that it cannot overflow.
        weight = std::min(weight * 10 + static_cast<std::uint32_t>(c - '0'), MaxVariantWeight + 1);
    }
    // Refuses "5*", which has no digits, as well as a weight past the limit; "5*0" passes on to
    // the next check.
    if (digits.empty() || weight > MaxVariantWeight) {
        throw std::runtime_error(Quoted(word) + " has no valid weight (1 to " +
                                 std::to_string(MaxVariantWeight) + ")");
    }
    if (weight == 0) {
        throw std::runtime_error(Quoted(word) + " has weight 0");
    }
    return weight;
}

ItemVariant VariantOf(std::string_view word) {
    const std::size_t star = word.find('*');
    // Without a star the position is npos, and substr then takes the whole word.
    const std::string_view itemText = word.substr(0, star);
    ItemVariant variant;
    try {
        // The conversion's own error is replaced by one that quotes the whole word, weight
        // included.
        variant.item = util::StrToInt(itemText);
    } catch (const std::runtime_error&) {
        throw std::runtime_error(Quoted(word) + " is not an item");
    }
    if (star != std::string_view::npos) {
        // Only the first star separates: in "7*2*3" the second lands among the digits and is
        // refused. A word without a star keeps ItemVariant's default weight.
        variant.weight = WeightOf(word.substr(star + 1), word);
    }
    return variant;
}

} // namespace

ItemVariants ParseVariantLine(std::string_view line) {
    ItemVariants variants;
    std::uint64_t total = 0;
    std::size_t at = 0;
    while (at < line.size()) {
        if (IsBlank(line[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && !IsBlank(line[end])) {
            ++end;
        }
        const std::string_view word = line.substr(at, end - at);
        variants.push_back(VariantOf(word));
        total += variants.back().weight;
        // Tested after each word, so the message names the word that pushed the sum over the
        // limit.
        if (total > MaxVariantTotal) {
            throw std::runtime_error(Quoted(word) + ": the weights add up to more than " +
                                     std::to_string(MaxVariantTotal));
        }
        at = end;
    }
    return variants;
}

// Items 5 with weight 1 and 7 with weight 3 give "5 7*3"; no variants give an empty string.
std::string VariantLineText(const ItemVariants& variants) {
    std::string text;
    for (const ItemVariant& variant : variants) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(variant.item);
        if (variant.weight != 1) {
            text += '*' + std::to_string(variant.weight);
        }
    }
    return text;
}

} // namespace mapgen
