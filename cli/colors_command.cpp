#include "cli/colors_command.h"

#include "cli/color_count.h"
#include "cli/exit_status.h"
#include "cli/list_table.h"
#include "cli/nearest_color_finder.h"
#include "cli/picture_input.h"
#include "cli/rgb_text.h"
#include "image/bmp_file.h"
#include "mapgen/color_item_table.h"
#include "mapgen/color_lookup.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace cli {

namespace {

// One output row; the nearest fields stay empty for a matched colour.
struct ColorRow {
    std::string color;
    std::string rgb;
    std::string pixels;
    std::string x;
    std::string y;
    std::string item;
    std::string nearestColor;
    std::string nearestRgb;
    std::string nearestItem;
    std::string distance;
};

std::string DistanceText(double distance) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, distance, std::chars_format::fixed, 2);
    return std::string(text, end.ptr);
}

std::vector<ColorRow> RowsFor(const image::Bitmap& picture, const mapgen::ColorItemTable& table) {
    const mapgen::ColorLookup lookup(table);
    const NearestColorFinder finder(table);
    std::vector<ColorRow> rows;
    for (const ColorCount& count : CountColors(picture)) {
        ColorRow row;
        row.color = std::to_string(count.color);
        row.rgb = RgbText(count.color);
        row.pixels = std::to_string(count.pixels);
        row.x = std::to_string(count.firstX + 1);
        row.y = std::to_string(count.firstY + 1);
        if (const auto item = lookup.item(count.color)) {
            row.item = std::to_string(*item);
        } else {
            row.item = "unmatched";
            if (const auto nearest = finder.nearest(count.color)) {
                row.nearestColor = std::to_string(nearest->color);
                row.nearestRgb = RgbText(nearest->color);
                row.nearestItem = std::to_string(*lookup.item(nearest->color));
                row.distance = DistanceText(nearest->distance);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void PrintCsv(std::ostream& out, const std::vector<ColorRow>& rows) {
    out << "color,rgb,pixels,x,y,item,nearest_color,nearest_rgb,nearest_item,distance\n";
    for (const ColorRow& r : rows) {
        out << r.color << ',' << r.rgb << ',' << r.pixels << ',' << r.x << ',' << r.y << ','
            << r.item << ',' << r.nearestColor << ',' << r.nearestRgb << ',' << r.nearestItem << ','
            << r.distance << '\n';
    }
}

std::string ItemCell(const ColorRow& row) {
    if (row.nearestColor.empty()) {
        return row.item == "unmatched" ? row.item + ", no table colour to compare" : row.item;
    }
    return row.item + ", nearest " + row.nearestColor + " " + row.nearestRgb + " (item " +
           row.nearestItem + ") at " + row.distance;
}

void PrintTable(std::ostream& out, const std::vector<ColorRow>& rows) {
    struct Column {
        std::string title;
        bool alignRight;
    };
    const std::array<Column, 5> columns{{{"Color", true},
                                         {"RGB", false},
                                         {"Pixels", true},
                                         {"First x, y", false},
                                         {"Item", false}}};
    std::vector<std::array<std::string, 5>> cells;
    for (const ColorRow& r : rows) {
        cells.push_back({r.color, r.rgb, r.pixels, r.x + ", " + r.y, ItemCell(r)});
    }
    std::array<std::size_t, 5> widths{};
    for (std::size_t c = 0; c < columns.size(); ++c) {
        widths[c] = columns[c].title.size();
        for (const auto& line : cells) {
            widths[c] = std::max(widths[c], line[c].size());
        }
    }
    auto printLine = [&](const std::array<std::string, 5>& line) {
        std::string text;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::string padding(widths[c] - line[c].size(), ' ');
            const bool last = c + 1 == columns.size();
            text += columns[c].alignRight ? padding + line[c] : line[c] + (last ? "" : padding);
            text += last ? "\n" : "  ";
        }
        out << text;
    };
    printLine(
        {columns[0].title, columns[1].title, columns[2].title, columns[3].title, columns[4].title});
    for (const auto& line : cells) {
        printLine(line);
    }
}

} // namespace

ColorsCommand::ColorsCommand(CLI::App& parent)
    : Command(parent, "colors",
              "List every colour of a picture with its pixel count, first position and item") {
    app()
        .add_option("picture", m_picture, "The BMP picture; - for standard input")
        ->required()
        ->type_name("PICTURE");
    m_lists.addTo(app());
    app().add_flag("--csv", m_csv, "Comma-separated values with a header line");
}

int ColorsCommand::execute(const Context& context) {
    const ListPaths paths = m_lists.paths(context.environment.appDir);
    const lists::ListPair lists = paths.load();
    mapgen::ColorItemTable table;
    BuildTableFromLists(table, lists, paths);
    const image::Bitmap picture = image::LoadBmpFile(PictureFile(m_picture, context.environment));

    const std::vector<ColorRow> rows = RowsFor(picture, table);
    if (m_csv) {
        PrintCsv(context.out, rows);
    } else {
        PrintTable(context.out, rows);
    }
    return ExitSuccess;
}

} // namespace cli
