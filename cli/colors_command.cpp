#include "cli/colors_command.h"

#include "cli/color_report.h"
#include "cli/exit_status.h"
#include "cli/json_output.h"
#include "cli/load_list_table.h"
#include "cli/picture_input.h"
#include "cli/same_file.h"
#include "cli/unmatched_mask_file.h"
#include "image/rgb_text.h"
#include "mapgen/color_item_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace cli {

namespace {

std::string DistanceText(double distance) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, distance, std::chars_format::fixed, 2);
    return std::string(text, end.ptr);
}

std::string ItemText(const ColorRow& row) {
    return row.item ? std::to_string(*row.item) : "unmatched";
}

void PrintCsv(std::ostream& out, const std::vector<ColorRow>& rows) {
    out << "color,rgb,pixels,x,y,item,nearest_color,nearest_rgb,nearest_item,distance\n";
    for (const ColorRow& r : rows) {
        out << r.count.color << ',' << image::RgbText(r.count.color) << ',' << r.count.pixels << ','
            << r.count.firstX + 1 << ',' << r.count.firstY + 1 << ',' << ItemText(r) << ',';
        if (r.nearest) {
            out << r.nearest->color << ',' << image::RgbText(r.nearest->color) << ','
                << r.nearestItem << ',' << DistanceText(r.nearest->distance);
        } else {
            out << ",,,";
        }
        out << '\n';
    }
}

// The shape is documented with the command's --json option.
void PrintJson(std::ostream& out, const std::vector<ColorRow>& rows) {
    nlohmann::json colors = nlohmann::json::array();
    for (const ColorRow& r : rows) {
        nlohmann::json nearest;
        if (r.nearest) {
            nearest = {{"color", r.nearest->color},
                       {"rgb", image::RgbText(r.nearest->color)},
                       {"item", r.nearestItem},
                       {"distance", r.nearest->distance}};
        }
        colors.push_back({{"color", r.count.color},
                          {"rgb", image::RgbText(r.count.color)},
                          {"pixels", r.count.pixels},
                          {"x", r.count.firstX + 1},
                          {"y", r.count.firstY + 1},
                          {"item", r.item ? nlohmann::json(*r.item) : nlohmann::json()},
                          {"nearest", nearest}});
    }
    PrintJsonDocument(out, colors);
}

std::string ItemCell(const ColorRow& row) {
    if (row.item) {
        return ItemText(row);
    }
    if (!row.nearest) {
        return "unmatched, no table colour to compare";
    }
    return "unmatched, nearest " + std::to_string(row.nearest->color) + " " +
           image::RgbText(row.nearest->color) + " (item " + std::to_string(row.nearestItem) +
           ") at " + DistanceText(row.nearest->distance);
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
        cells.push_back(
            {std::to_string(r.count.color), image::RgbText(r.count.color),
             std::to_string(r.count.pixels),
             std::to_string(r.count.firstX + 1) + ", " + std::to_string(r.count.firstY + 1),
             ItemCell(r)});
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
    addPictureArgument(m_picture);
    m_lists.addTo(app());
    auto* csv = app().add_flag("--csv", m_csv, "Comma-separated values with a header line");
    app()
        .add_flag("--json", m_json,
                  "A JSON array, one object a colour: color, rgb, pixels, x, y (from 1), item "
                  "(null when unmatched) and nearest (null, or color, rgb, item, distance)")
        ->excludes(csv);
    app()
        .add_option("--mask", m_mask,
                    "Also write the picture as a PNG with every matched pixel faded and every "
                    "unmatched one magenta")
        ->type_name("OUT.png");
}

int ColorsCommand::execute(const Context& context) {
    const mapgen::ColorItemTable table = LoadListTable(m_lists, context.environment).table;
    if (!m_mask.empty()) {
        RefuseOutputOverInput(m_picture, m_mask);
    }
    const image::Bitmap picture = LoadPicture(m_picture, context.environment);
    if (!m_mask.empty()) {
        WriteUnmatchedMask(m_mask, picture, table, context.out);
    }

    const std::vector<ColorRow> rows = ColorReport(picture, table);
    if (m_json) {
        PrintJson(context.out, rows);
    } else if (m_csv) {
        PrintCsv(context.out, rows);
    } else {
        PrintTable(context.out, rows);
    }
    return ExitSuccess;
}

} // namespace cli
