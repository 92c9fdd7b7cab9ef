#pragma once

#include "cli/color_listing.h"
#include "cli/color_tally.h"
#include "image/color_value.h"
#include "lists/list_file.h"
#include "mapgen/color_item_table.h"
#include "mapgen/color_lookup.h"
#include "mapgen/nearest_color_finder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// What the table gives a colour: its item, or its nearest table colour; eight bytes, so that
// it can be kept for every colour of a picture.
struct ColorFinding {
    static constexpr std::uint32_t Matched = UINT32_MAX;
    static constexpr std::uint32_t NoTableColor = UINT32_MAX - 1;

    std::uint32_t value = 0;                 // the item, or the nearest's place in the finder
    std::uint32_t squaredDistance = Matched; // or NoTableColor
};

// What a row of the colour listing says of one colour.
struct ListedColor {
    image::ColorValue color = 0;
    std::uint32_t pixels = 0;
    std::uint32_t x = 0; // from 1
    std::uint32_t y = 0;
    ColorFinding finding;
    bool byNearest = false; // unmatched, but within the table's nearest distance

    bool matched() const { return finding.squaredDistance == ColorFinding::Matched; }
    bool hasNearest() const {
        return !matched() && finding.squaredDistance != ColorFinding::NoTableColor;
    }
    std::int32_t item() const { return static_cast<std::int32_t>(finding.value); }
};

// "#RRGGBB", red from the value's low byte, written at `at` (RgbDigitsSize bytes). Written in
// place, not returned: a copy read back right after its bytes were stored one by one stalls.
inline constexpr std::size_t RgbDigitsSize = 7;
inline void WriteRgbDigits(image::ColorValue color, char* at) {
    constexpr std::string_view Hex = "0123456789ABCDEF";
    at[0] = '#';
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const auto value = static_cast<unsigned>(color >> (8 * channel)) & 0xFFu;
        at[1 + 2 * channel] = Hex[value >> 4];
        at[2 + 2 * channel] = Hex[value & 0xFu];
    }
}

// Makes the rows of one colour listing. What a row says of its nearest table colour is the same
// for every colour near it, so it is made once for each table colour, in the listing's form: the
// text before the distance and the text after it. A colour that the table's nearest distance
// covers is listed with the item of its nearest table colour. Pairs named by `names` (line k naming
// pair k) have their names shown; without a name the listing is as it always was.
class ListedColorMaker {
public:
    ListedColorMaker(int pictureWidth, const mapgen::ColorItemTable& table, ColorListForm form,
                     const lists::Lines& names);

    ColorFinding find(image::ColorValue color) const;
    ListedColor operator()(const ColorTally::Entry& entry, ColorFinding finding) const {
        return {entry.color,
                entry.pixels,
                entry.first % m_width + 1,
                entry.first / m_width + 1,
                finding,
                finding.squaredDistance != ColorFinding::Matched &&
                    finding.squaredDistance <= m_nearestSquared};
    }

    // Whether the table matches nearest colours: then rows say how each colour is matched.
    bool showsMatch() const { return m_nearestSquared > 0; }
    // For a colour matched by its nearest table colour: the item cell of the table before the
    // distance, and the item as CSV and JSON write it.
    std::string_view byNearestBefore(const ListedColor& row) const {
        return m_byNearestBefore[row.finding.value];
    }
    std::string_view nearestItem(const ListedColor& row) const {
        return m_nearestItems[row.finding.value];
    }

    // For a colour with a nearest table colour.
    std::string_view nearestBefore(const ListedColor& row) const {
        return m_before[row.finding.value];
    }
    std::string_view nearestAfter(const ListedColor& row) const {
        return m_after[row.finding.value];
    }

    // Whether any pair has a name: then CSV and JSON rows carry name fields.
    bool namesPairs() const { return !m_pairNames.empty(); }
    // In the listing's form: the name of the pair that gives a matched colour its item, and that
    // of the pair of a nearest table colour; empty for none (in JSON: null).
    std::string_view matchedName(const ListedColor& row) const;
    std::string_view nearestName(const ListedColor& row) const {
        return m_nearestNames[row.finding.value];
    }

    // Whether any pair has variants: then CSV and JSON rows carry a variants field.
    bool variesPairs() const { return !m_pairVariants.empty(); }
    // In the listing's form: the variants of the pair that gives a matched colour its item (see
    // mapgen::VariantLineText); empty for none (in JSON: null).
    std::string_view matchedVariants(const ListedColor& row) const;

private:
    std::string_view pairNameOf(image::ColorValue tableColor) const;
    int pairOf(image::ColorValue tableColor) const {
        return m_lookup.entryPair(m_lookup.entryOf(tableColor));
    }

    mapgen::ColorLookup m_lookup;
    mapgen::NearestColorFinder m_finder;
    std::uint32_t m_width;
    std::vector<std::string> m_before; // by place in the finder
    std::vector<std::string> m_after;
    ColorListForm m_form;
    std::vector<std::string> m_pairNames;    // by pair, in the listing's form; none without names
    std::vector<std::string> m_nearestNames; // by place in the finder
    std::vector<std::string> m_pairVariants; // by pair, in the listing's form; none without any
    std::vector<std::string> m_byNearestBefore; // by place in the finder
    std::vector<std::string> m_nearestItems;    // by place in the finder
    std::uint32_t m_nearestSquared;
};

} // namespace cli
