#pragma once

#include "image/bitmap.h"
#include "mapgen/color_item_table.h"
#include "mapgen/map_document.h"
#include "mapgen/tile_line.h"
#include "tests/support/document_text.h"
#include "tests/support/item_for_color.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace mapgentest {

// The tile line of the pixel at (x, y).
inline std::string TileLine(int x, int y, std::int32_t item) {
    return mapgen::TileLine().text(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                   item);
}

// The document a run gives, made pixel by pixel with the linear walk.
inline std::string ReferenceDocument(const image::Bitmap& bitmap,
                                     const mapgen::ColorItemTable& table) {
    std::vector<std::string> lines{testsupport::Declaration, testsupport::MapTag};
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (const auto item = testsupport::ItemForColor(table, bitmap.pixel(x, y))) {
                lines.push_back(TileLine(x, y, *item));
            }
        }
    }
    lines.emplace_back("</map>");
    return testsupport::JoinCrLf(lines);
}

// A number line as the lists may hold it: now and then empty, padded or in hexadecimal.
inline std::string RandomLine(std::mt19937& random, std::int32_t value) {
    switch (random() % 10) {
    case 0:
        return "";
    case 1:
        return "  " + std::to_string(value) + "\t";
    case 2: {
        char hex[16];
        std::snprintf(hex, sizeof hex, "$%X", static_cast<std::uint32_t>(value));
        return hex;
    }
    default:
        return std::to_string(value);
    }
}

// A colour slot value: mostly from a small pool (so colours repeat), else any 24-bit colour, a
// negative value or one above 24 bits.
inline std::int32_t RandomColorValue(std::mt19937& random) {
    static constexpr std::int32_t Pool[] = {0,        255, 65280,     13369395,
                                            16777215, -1,  -16777216, 16777216};
    switch (random() % 6) {
    case 0:
        return static_cast<std::int32_t>(random() & 0xFFFFFFu);
    case 1:
        return static_cast<std::int32_t>(random());
    default:
        return Pool[random() % std::size(Pool)];
    }
}

// A table after a few builds of random lists, so that slots beyond the last pair count and slots
// behind empty lines hold values of earlier builds.
inline mapgen::ColorItemTable RandomTable(std::mt19937& random) {
    mapgen::ColorItemTable table;
    const int builds = 1 + static_cast<int>(random() % 3);
    for (int b = 0; b < builds; ++b) {
        const std::size_t count = random() % 8 == 0 ? random() % 1001 : random() % 40;
        std::vector<std::string> items;
        std::vector<std::string> colors;
        for (std::size_t i = 0; i < count; ++i) {
            const auto item = static_cast<std::int32_t>(random() % 20000) - 1000;
            items.push_back(RandomLine(random, item));
            colors.push_back(RandomLine(random, RandomColorValue(random)));
        }
        mapgen::BuildColorItemTable(table, items, colors);
    }
    return table;
}

// A picture whose pixels mostly take colours of the table's slots, in runs now and then.
inline image::Bitmap RandomPicture(std::mt19937& random, const mapgen::ColorItemTable& table,
                                   int width, int height) {
    image::Bitmap bitmap(width, height);
    image::ColorValue previous = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            switch (random() % 5) {
            case 0:
                previous = static_cast<image::ColorValue>(random() & 0xFFFFFFu);
                break;
            case 1:
            case 2:
                previous = table.color(static_cast<int>(random() % 1000)) & 0xFFFFFF;
                break;
            default:
                break; // a run of the previous colour
            }
            bitmap.setPixel(x, y, previous);
        }
    }
    return bitmap;
}

} // namespace mapgentest
