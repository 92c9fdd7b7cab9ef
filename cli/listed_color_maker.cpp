/*
 * Prepares the texts of a colour listing once per table colour, so that a listed colour later
 * needs a lookup and not fresh formatting. The constructor first renders pair names and variants
 * in the listing's form, then builds the pieces that stand around the changing numbers of a row.
 * Those pieces lie in parallel vectors that share the index of the finder's colours, which is also
 * the index find() returns for an unmatched colour.
 */
#include "cli/listed_color_maker.h"

#include "lists/name_list.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace cli {

namespace {

// A name as a CSV field: quoted, its quotes doubled, where it holds what would split the row.
std::string CsvField(std::string_view name) {
    // `name` must not be empty, as its first and last characters are read. Outer blanks force
    // quotes too, since some CSV readers would trim them.
    if (name.find_first_of(",\"\r\n") == std::string_view::npos && name.front() != ' ' &&
        name.back() != ' ') {
        return std::string(name);
    }
    std::string field = "\"";
    // The name a"b becomes "a""b".
    for (const char c : name) {
        field += c == '"' ? "\"\"" : std::string(1, c);
    }
    return field + "\"";
}

// A pair's name as the listing's form writes it; `name` is not empty.
std::string NameText(std::string_view name, ColorListForm form) {
    switch (form) {
    case ColorListForm::Table:
        return " \"" + std::string(name) + "\"";
    case ColorListForm::Csv:
        return CsvField(name);
    case ColorListForm::Json:
        break;
    }
    // Bytes that are not UTF-8 become U+FFFD, as everywhere in the converter's JSON.
    return nlohmann::json(std::string(name))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A pair's variants as the listing's form writes them; `variants` is not empty.
std::string VariantsText(const mapgen::ItemVariants& variants, ColorListForm form) {
    const std::string line = mapgen::VariantLineText(variants);
    switch (form) {
    case ColorListForm::Table:
        return " (variants " + line + ")";
    case ColorListForm::Csv:
        return line;
    case ColorListForm::Json:
        break;
    }
    return "\"" + line + "\"";
}

} // namespace

// A width below 1 is taken as 1 before the cast; -5 would otherwise turn into 4294967291.
ListedColorMaker::ListedColorMaker(int pictureWidth, const mapgen::ColorItemTable& table,
                                   ColorListForm form, const lists::Lines& names)
    : m_lookup(table), m_finder(table),
      m_width(static_cast<std::uint32_t>(std::max(pictureWidth, 1))), m_form(form),
      m_nearestSquared(table.nearestSquared()) {
    // The vector stays empty unless some pair has a name, and then gets an entry for every pair.
    // Its emptiness therefore tells that the listing has no names.
    for (int k = 0; k < table.pairCount(); ++k) {
        if (!lists::PairName(names, static_cast<std::size_t>(k)).empty()) {
            m_pairNames.resize(static_cast<std::size_t>(table.pairCount()));
            break;
        }
    }
    for (std::size_t k = 0; k < m_pairNames.size(); ++k) {
        const std::string_view name = lists::PairName(names, k);
        if (!name.empty()) {
            m_pairNames[k] = NameText(name, form);
        } else if (form == ColorListForm::Json) {
            // An unnamed pair still needs a JSON value; in the other forms its text stays empty.
            m_pairNames[k] = "null";
        }
    }
    for (int k = 0; k < table.pairCount(); ++k) {
        if (!table.variants(k).empty()) {
            // Filled with the text for "no variants", so the loop below replaces just the pairs
            // that have some.
            m_pairVariants.resize(static_cast<std::size_t>(table.pairCount()),
                                  form == ColorListForm::Json ? "null" : "");
            break;
        }
    }
    for (std::size_t k = 0; k < m_pairVariants.size(); ++k) {
        const mapgen::ItemVariants& variants = table.variants(static_cast<int>(k));
        if (!variants.empty()) {
            m_pairVariants[k] = VariantsText(variants, form);
        }
    }
    // Each round must append once to each of the vectors, or their indices would no longer agree
    // with the finder's.
    for (const image::ColorValue color : m_finder.colors()) {
        const std::string number = std::to_string(color);
        std::string rgb(RgbDigitsSize, '#');
        WriteRgbDigits(color, rgb.data());
        // Dereferenced without a test because lookup and finder are built from the same table, so
        // a finder colour has an item.
        const std::string item = std::to_string(*m_lookup.item(color));
        const std::string name(pairNameOf(color));
        switch (form) {
        case ColorListForm::Table:
            m_before.push_back("unmatched, nearest " + number + " " + rgb + " (item " + item +
                               name + ") at ");
            m_after.emplace_back();
            break;
        case ColorListForm::Csv:
            m_before.push_back(number + "," + rgb + "," + item + ",");
            m_after.emplace_back();
            break;
        case ColorListForm::Json:
            // The distance changes from row to row, so the object is cut in two around it. The
            // keys stand in alphabetical order, as nlohmann::json prints them by default.
            m_before.push_back("{\n      \"color\": " + number + ",\n      \"distance\": ");
            m_after.push_back(",\n      \"item\": " + item +
                              (namesPairs() ? ",\n      \"name\": " + name : std::string()) +
                              ",\n      \"rgb\": \"" + rgb + "\"\n    }");
            break;
        }
        m_nearestNames.push_back(name);
        // Only the table form puts the name here. It brings its own leading blank, so item 5 named
        // Wall starts as: 5 "Wall" by nearest.
        m_byNearestBefore.push_back(item + (form == ColorListForm::Table ? name : std::string()) +
                                    " by nearest " + number + " " + rgb + " at ");
        m_nearestItems.push_back(item);
    }
}

// The colour must belong to the table. The view points into this object's strings and must not
// outlive it.
std::string_view ListedColorMaker::pairNameOf(image::ColorValue tableColor) const {
    if (m_pairNames.empty()) {
        return {};
    }
    return m_pairNames[static_cast<std::size_t>(pairOf(tableColor))];
}

std::string_view ListedColorMaker::matchedVariants(const ListedColor& row) const {
    if (!row.matched() || m_pairVariants.empty()) {
        return m_form == ColorListForm::Json ? "null" : "";
    }
    return m_pairVariants[static_cast<std::size_t>(pairOf(row.color))];
}

std::string_view ListedColorMaker::matchedName(const ListedColor& row) const {
    // Tested first, so that a row painted by its nearest colour shows that colour's name.
    if (row.byNearest) {
        return nearestName(row);
    }
    if (!row.matched()) {
        return m_form == ColorListForm::Json ? "null" : "";
    }
    return pairNameOf(row.color);
}

ColorFinding ListedColorMaker::find(image::ColorValue color) const {
    // A colour is in the table exactly when the nearest table colour is itself; the finder holds
    // every table colour a pixel can have.
    if (m_finder.colors().empty()) {
        return {0, ColorFinding::NoTableColor};
    }
    const mapgen::NearestColorFinder::Found found = m_finder.find(color);
    if (found.squaredDistance == 0) {
        // Here the first number is the item, not an index. The cast keeps a negative item modulo
        // 2^32: -1 travels as 4294967295.
        return {static_cast<std::uint32_t>(*m_lookup.item(color)), ColorFinding::Matched};
    }
    // Without a match the first number is the index of the nearest colour, which selects its
    // prepared texts.
    return {found.index, found.squaredDistance};
}

} // namespace cli
