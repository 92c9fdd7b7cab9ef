/*
 * Turns the text of the item, colour and variant lists into the numbers a ColorItemTable holds,
 * and guards the table's slots. BuildColorItemTable writes straight into slots that outlive the
 * build, so a failure part-way leaves a mix of new and old values. BuildTableVariants collects its
 * result apart and installs it only once every line has parsed. It reads the pair count the other
 * build sets, so it has to run after it.
 */
#include "mapgen/color_item_table.h"

#include "util/integer_text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mapgen {

namespace {

// The slot accessors call this before casting to size_t, where a negative index would turn into a
// huge one.
void CheckIndex(int index) {
    if (index < 0 || index >= ColorItemTable::Capacity) {
        throw std::out_of_range("Colour-item table index out of range (" + std::to_string(index) +
                                ")");
    }
}

} // namespace

std::int32_t ListLineValue(const std::string& line) {
    return util::StrToInt(util::Trim(line));
}

std::string ListIndexOutOfBoundsMessage(int index) {
    return "List index out of bounds (" + std::to_string(index) + ")";
}

std::int32_t ColorItemTable::item(int index) const {
    CheckIndex(index);
    return m_items[static_cast<std::size_t>(index)];
}

std::int32_t ColorItemTable::color(int index) const {
    CheckIndex(index);
    return m_colors[static_cast<std::size_t>(index)];
}

// Capacity itself is allowed here, unlike for an index. Lowering the count clears nothing: slots
// past it keep their values for a later, larger build.
void ColorItemTable::setPairCount(int count) {
    if (count < 0 || count > Capacity) {
        throw std::out_of_range("Colour-item table pair count out of range (" +
                                std::to_string(count) + ")");
    }
    m_pairCount = count;
}

void ColorItemTable::setItem(int index, std::int32_t item) {
    CheckIndex(index);
    m_items[static_cast<std::size_t>(index)] = item;
}

void ColorItemTable::setColor(int index, std::int32_t color) {
    CheckIndex(index);
    m_colors[static_cast<std::size_t>(index)] = color;
}

void ColorItemTable::setNearest(double distance) {
    // A NaN compares false with 0, so only the isfinite test stops it.
    if (!std::isfinite(distance) || distance < 0) {
        throw std::out_of_range("Nearest-colour distance out of range (" +
                                std::to_string(distance) + ")");
    }
    m_nearest = distance;
}

std::uint32_t ColorItemTable::nearestSquared() const {
    // Black to white: 3 * 255 * 255.
    constexpr double Widest = 195075;
    // A distance of 1.5 squares to 2.25 and gives 2, so squared distances 0 to 2 match and 3 does
    // not. The cap comes before the cast, as a double beyond the range of uint32_t has no defined
    // conversion.
    return static_cast<std::uint32_t>(std::floor(std::min(m_nearest * m_nearest, Widest)));
}

void CheckItemCount(std::size_t count) {
    if (count > static_cast<std::size_t>(ColorItemTable::Capacity)) {
        throw std::runtime_error("The item list has " + std::to_string(count) +
                                 " lines; the colour-item table holds at most " +
                                 std::to_string(ColorItemTable::Capacity) + " pairs");
    }
}

void BuildColorItemTable(ColorItemTable& table, const std::vector<std::string>& items,
                         const std::vector<std::string>& colors) {
    CheckItemCount(items.size());
    const int count = static_cast<int>(items.size());
    // Set before any line is converted, so the new count stands even when a later line throws.
    table.setPairCount(count);
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (!items[index].empty()) {
            table.setItem(i, ListLineValue(items[index]));
        }
        // Checked only after the item slot is written: with three items and two colours, item 2 is
        // stored and then "List index out of bounds (2)" is thrown. Surplus colour lines are
        // ignored.
        if (index >= colors.size()) {
            throw std::runtime_error(ListIndexOutOfBoundsMessage(i));
        }
        if (!colors[index].empty()) {
            table.setColor(i, ListLineValue(colors[index]));
        }
    }
}

const ItemVariants& ColorItemTable::variants(int index) const {
    CheckIndex(index);
    // Static, so that the reference returned for a pair past the vector's end stays valid.
    static const ItemVariants None;
    const auto at = static_cast<std::size_t>(index);
    return at < m_variants.size() ? m_variants[at] : None;
}

void BuildTableVariants(ColorItemTable& table, const std::vector<std::string>& lines,
                        const std::string& file) {
    std::vector<ItemVariants> variants;
    const std::size_t used = std::min(lines.size(), static_cast<std::size_t>(table.pairCount()));
    for (std::size_t i = 0; i < used; ++i) {
        try {
            ItemVariants line = ParseVariantLine(lines[i]);
            if (!line.empty()) {
                variants.resize(i + 1);
                variants[i] = std::move(line);
            }
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(file + ":" + std::to_string(i + 1) + ": " + e.what());
        }
    }
    table.setVariants(std::move(variants));
}

} // namespace mapgen
