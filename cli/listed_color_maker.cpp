#include "cli/listed_color_maker.h"

#include <algorithm>

namespace cli {

ListedColorMaker::ListedColorMaker(int pictureWidth, const mapgen::ColorItemTable& table,
                                   ColorListForm form)
    : m_lookup(table), m_finder(table),
      m_width(static_cast<std::uint32_t>(std::max(pictureWidth, 1))) {
    for (const image::ColorValue color : m_finder.colors()) {
        const std::string number = std::to_string(color);
        const std::array<char, 7> digits = RgbDigits(color);
        const std::string rgb(digits.begin(), digits.end());
        const std::string item = std::to_string(*m_lookup.item(color));
        switch (form) {
        case ColorListForm::Table:
            m_before.push_back("unmatched, nearest " + number + " " + rgb + " (item " + item +
                               ") at ");
            m_after.emplace_back();
            break;
        case ColorListForm::Csv:
            m_before.push_back(number + "," + rgb + "," + item + ",");
            m_after.emplace_back();
            break;
        case ColorListForm::Json:
            m_before.push_back("{\n      \"color\": " + number + ",\n      \"distance\": ");
            m_after.push_back(",\n      \"item\": " + item + ",\n      \"rgb\": \"" + rgb +
                              "\"\n    }");
            break;
        }
    }
}

ColorFinding ListedColorMaker::find(image::ColorValue color) const {
    // A colour is in the table exactly when the nearest table colour is itself; the finder holds
    // every table colour a pixel can have.
    if (m_finder.colors().empty()) {
        return {0, ColorFinding::NoTableColor};
    }
    const mapgen::NearestColorFinder::Found found = m_finder.find(color);
    if (found.squaredDistance == 0) {
        return {static_cast<std::uint32_t>(*m_lookup.item(color)), ColorFinding::Matched};
    }
    return {found.index, found.squaredDistance};
}

} // namespace cli
