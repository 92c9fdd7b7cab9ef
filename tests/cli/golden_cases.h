/*
 * Describes small pictures, the item and colour lists to convert them with, and the tile lines
 * that have to come out. GoldenCases builds the table, and ExpectedDocument wraps a case's tiles
 * in the fixed text of a saved map, so that a test can compare whole documents byte for byte. The
 * pixel at column c and row r belongs to the tile x = 20 + c, y = 20 + r, z = 7; an unmatched
 * pixel yields no line but still uses up its position.
 */
#pragma once

// The cases of tests/golden: for each, the picture, the two lists and the tile lines of the
// document a fresh window saves after Start. The tile lines are written out by hand.

#include "image/bitmap.h"
#include "lists/default_pairs.h"
#include "lists/list_file.h"
#include "tests/support/document_text.h"

#include <string>
#include <vector>

namespace clitest {

// GoldenCases fills the fields by position, so a new field in the middle would shift the values
// after it. The defaults let a test set the tiles alone and pass the case to ExpectedDocument.
struct GoldenCase {
    std::string name; // the folder under tests/golden
    int width = 0;
    int height = 0;
    std::vector<image::ColorValue> pixels; // scan order
    bool rle8 = false;                     // 8-bit run-length coded rather than 24-bit
    lists::Lines items;
    lists::Lines colors;
    std::vector<std::string> tiles;
};

// GoogleTest finds this overload through the namespace of GoldenCase, so it has to stay beside the
// type; failure messages then show the name instead of raw bytes.
inline void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

// Colours of the built-in pairs, and two that no built-in pair holds.
enum : image::ColorValue {
    // A colour value keeps red in the low byte, then green, then blue: 13369395 is 0xCC0033, which
    // is red 0x33, green 0 and blue 0xCC.
    Item4608 = 13369395, // #3300CC
    Item2767 = 26112,    // #006600
    Item101 = 0,         // #000000
    Item724 = 10066329,  // #999999
    Red = 255,
    Green = 65280, // item 6353 in the built-in lists
    Blue = 16711680,
};

inline std::vector<GoldenCase> GoldenCases() {
    const lists::Lines items = lists::DefaultLines(lists::Column::Item);
    const lists::Lines colors = lists::DefaultLines(lists::Column::Color);
    return {
        {"no_match", 2, 2, {Red, Blue, 1, 65535}, false, items, colors, {}},
        {"one_pixel_4608",
         1,
         1,
         {Item4608},
         false,
         items,
         colors,
         {R"(<tile x="20" y="20" z="7" ground="4608"/>)"}},
        {"right_pixel_unmatched",
         2,
         1,
         {Item4608, Red},
         false,
         items,
         colors,
         {R"(<tile x="20" y="20" z="7" ground="4608"/>)"}},
        {"order_2x2",
         2,
         2,
         {Item4608, Item2767, Item101, Item724},
         false,
         items,
         colors,
         {R"(<tile x="20" y="20" z="7" ground="4608"/>)",
          R"(<tile x="21" y="20" z="7" ground="2767"/>)",
          R"(<tile x="20" y="21" z="7" ground="101"/>)",
          R"(<tile x="21" y="21" z="7" ground="724"/>)"}},
        {"duplicates",
         2,
         1,
         {Red, Green},
         false,
         {"10", "20", "30"},
         {"255", "65280", "255"},
         {R"(<tile x="20" y="20" z="7" ground="30"/>)",
          R"(<tile x="21" y="20" z="7" ground="20"/>)"}},
        {"negative_item",
         1,
         1,
         {Red},
         false,
         {"-5"},
         {"255"},
         {R"(<tile x="20" y="20" z="7" ground="-5"/>)"}},
        {"leading_zeros",
         2,
         1,
         {Red, Green},
         false,
         {"0042", " 7 "},
         {"255", "0065280"},
         {R"(<tile x="20" y="20" z="7" ground="42"/>)",
          R"(<tile x="21" y="20" z="7" ground="7"/>)"}},
        {"empty_lines",
         2,
         1,
         {Red, Item101},
         false,
         {"", "7"},
         {"255", ""},
         {R"(<tile x="20" y="20" z="7" ground="0"/>)",
          R"(<tile x="21" y="20" z="7" ground="7"/>)"}},
        {"rle8",
         6,
         3,
         {Item4608, Item4608, Item4608, Item4608, Red, Item2767, //
          Item101, Item101, Item101, Item101, Item101, Item101,  //
          Red, Item724, Red, Item724, Item4608, Item4608},
         true,
         items,
         colors,
         {R"(<tile x="20" y="20" z="7" ground="4608"/>)",
          R"(<tile x="21" y="20" z="7" ground="4608"/>)",
          R"(<tile x="22" y="20" z="7" ground="4608"/>)",
          R"(<tile x="23" y="20" z="7" ground="4608"/>)",
          R"(<tile x="25" y="20" z="7" ground="2767"/>)",
          R"(<tile x="20" y="21" z="7" ground="101"/>)",
          R"(<tile x="21" y="21" z="7" ground="101"/>)",
          R"(<tile x="22" y="21" z="7" ground="101"/>)",
          R"(<tile x="23" y="21" z="7" ground="101"/>)",
          R"(<tile x="24" y="21" z="7" ground="101"/>)",
          R"(<tile x="25" y="21" z="7" ground="101"/>)",
          R"(<tile x="21" y="22" z="7" ground="724"/>)",
          R"(<tile x="23" y="22" z="7" ground="724"/>)",
          R"(<tile x="24" y="22" z="7" ground="4608"/>)",
          R"(<tile x="25" y="22" z="7" ground="4608"/>)"}},
    };
}

// The saved document: declaration CR LF, map start tag CR LF, each tile line CR LF, "</map>".
inline std::string ExpectedDocument(const GoldenCase& c) {
    // Without tiles the end tag follows the map start line directly; no line break comes after the
    // end tag.
    std::string document = testsupport::Declaration + "\r\n" + testsupport::MapTag + "\r\n";
    for (const std::string& tile : c.tiles) {
        document += tile + "\r\n";
    }
    return document + "</map>";
}

} // namespace clitest
