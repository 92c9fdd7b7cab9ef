#pragma once

#include "image/color_value.h"
#include "mapgen/item_variants.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mapgen {

// The numeric form of the item and colour lists: 1000 pairs of signed 32-bit slots, all zero at
// first. Builds overwrite only the slots they write, so a slot keeps the value of the last build
// that wrote it; the owner keeps one table for as long as that memory should last.
class ColorItemTable {
public:
    static constexpr int Capacity = 1000;

    // The number of pairs that lookups consult; 0 until the first build.
    int pairCount() const { return m_pairCount; }
    // Slots of pair `index`, 0 <= index < Capacity; throw std::out_of_range otherwise.
    std::int32_t item(int index) const;
    std::int32_t color(int index) const;

    // Throws std::out_of_range for a count outside 0..Capacity or an index outside the table.
    void setPairCount(int count);
    void setItem(int index, std::int32_t item);
    void setColor(int index, std::int32_t color);

    // The variants of pair `index`: none unless a variant list gave some (see
    // BuildTableVariants). Variants stay with their pair until the next BuildTableVariants.
    const ItemVariants& variants(int index) const;
    // Replaces every pair's variants: entry i for pair i, pairs past the last entry none.
    void setVariants(std::vector<ItemVariants> variants) { m_variants = std::move(variants); }

    // How far, in RGB space, a colour that no pair holds may lie from its nearest pair colour (as
    // NearestColorFinder finds it) to take that colour's item; 0, the default, matches only exact
    // colours. Throws std::out_of_range for a negative or non-finite distance.
    double nearest() const { return m_nearest; }
    void setNearest(double distance);
    // The greatest squared distance that nearest() covers: distances are square roots of whole
    // numbers, so this is the whole part of its square, capped at the widest a pixel can be.
    std::uint32_t nearestSquared() const;

private:
    std::array<std::int32_t, Capacity> m_items{};
    std::array<std::int32_t, Capacity> m_colors{};
    int m_pairCount = 0;
    std::vector<ItemVariants> m_variants; // by pair; empty past the last pair with variants
    double m_nearest = 0;
};

// The value of a non-empty list line: its text without surrounding blanks, as an integer. Throws
// std::runtime_error "'<text>' is not a valid integer value" when it is none.
std::int32_t ListLineValue(const std::string& line);

// What a build reports when the colour list has no line `index`.
std::string ListIndexOutOfBoundsMessage(int index);

// Throws std::runtime_error for an item list of `count` lines, more than the table holds.
void CheckItemCount(std::size_t count);

// Sets the pair count to the number of item lines and converts the lines pair by pair: a non-empty
// line sets its slot to its trimmed integer value, an empty line leaves the slot as it is. Throws
// std::runtime_error "'<text>' is not a valid integer value" for a line that is no integer and
// "List index out of bounds (<i>)" when `colors` has no line i; slots written before a failure
// keep their new values. An item list longer than the table (see CheckItemCount) is refused before
// anything is written.
void BuildColorItemTable(ColorItemTable& table, const std::vector<std::string>& items,
                         const std::vector<std::string>& colors);

// Gives pair i the variants of line i of a variant list (see ParseVariantLine), for the pairs the
// table uses; lines past them are not read. Throws std::runtime_error "<file>:<line>: <message>"
// for a line it cannot read, leaving the table's variants as they were.
void BuildTableVariants(ColorItemTable& table, const std::vector<std::string>& lines,
                        const std::string& file);

} // namespace mapgen
