#include "cli/color_listing.h"

#include "image/rgb_text.h"
#include "mapgen/color_lookup.h"
#include "mapgen/nearest_color_finder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace cli {

namespace {

// Output made in one buffer and handed to the stream in large pieces.
class Output {
public:
    explicit Output(std::ostream& out) : m_out(out) { m_text.reserve(PieceBytes + 4096); }
    ~Output() { flush(); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    Output& operator<<(std::string_view text) {
        m_text += text;
        return *this;
    }
    Output& operator<<(char c) {
        m_text += c;
        return *this;
    }
    template <typename Number> Output& number(Number value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_text.append(digits, end);
        return *this;
    }
    // A distance as JSON writes a double: the shortest text that reads back, with ".0" when
    // that is a whole number.
    Output& jsonNumber(double value) {
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_text.append(digits, end);
        if (std::find_if(digits, end, [](char c) { return c == '.' || c == 'e'; }) == end) {
            m_text += ".0";
        }
        return *this;
    }
    // Hands the text over once a piece is full; `force` always.
    void flush(bool force = true) {
        if (force || m_text.size() >= PieceBytes) {
            m_out.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
            m_text.clear();
        }
    }

private:
    static constexpr std::size_t PieceBytes = 1 << 16;
    std::ostream& m_out;
    std::string m_text;
};

std::string DistanceText(double distance) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, distance, std::chars_format::fixed, 2);
    return std::string(text, end.ptr);
}

// What a row says of one colour.
struct Row {
    image::ColorValue color = 0;
    std::uint32_t pixels = 0;
    std::uint32_t x = 0; // from 1
    std::uint32_t y = 0;
    std::optional<std::int32_t> item;
    std::optional<mapgen::NearestColor> nearest;
    std::int32_t nearestItem = 0;
};

class RowMaker {
public:
    RowMaker(const ColorTally& tally, const mapgen::ColorItemTable& table)
        : m_lookup(table), m_finder(table),
          m_width(static_cast<std::uint32_t>(std::max(tally.width(), 1))) {}

    Row operator()(const ColorTally::Entry& entry) const {
        Row row{entry.color,
                entry.pixels,
                entry.first % m_width + 1,
                entry.first / m_width + 1,
                m_lookup.item(entry.color),
                std::nullopt,
                0};
        if (!row.item) {
            row.nearest = m_finder.nearest(entry.color);
            if (row.nearest) {
                row.nearestItem = *m_lookup.item(row.nearest->color);
            }
        }
        return row;
    }

private:
    mapgen::ColorLookup m_lookup;
    mapgen::NearestColorFinder m_finder;
    std::uint32_t m_width;
};

void ItemCell(const Row& row, std::string& cell) {
    cell.clear();
    if (row.item) {
        cell += std::to_string(*row.item);
    } else if (!row.nearest) {
        cell += "unmatched, no table colour to compare";
    } else {
        cell += "unmatched, nearest " + std::to_string(row.nearest->color) + " " +
                image::RgbText(row.nearest->color) + " (item " + std::to_string(row.nearestItem) +
                ") at " + DistanceText(row.nearest->distance);
    }
}

std::size_t Digits(std::uint64_t value) {
    std::size_t count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

std::string PositionText(const Row& row) {
    return std::to_string(row.x) + ", " + std::to_string(row.y);
}

void WriteTable(Output& out, const std::vector<ColorTally::Entry>& entries, const RowMaker& make) {
    constexpr std::size_t Columns = 5;
    const std::array<std::string_view, Columns> titles{"Color", "RGB", "Pixels", "First x, y",
                                                       "Item"};
    const std::array<bool, Columns> alignRight{true, false, true, false, false};
    std::array<std::size_t, Columns> widths{};
    for (std::size_t c = 0; c < Columns; ++c) {
        widths[c] = titles[c].size();
    }
    // The widths first, from the same cells that are then written.
    std::string item;
    for (const ColorTally::Entry& entry : entries) {
        const Row row = make(entry);
        ItemCell(row, item);
        widths[0] = std::max(widths[0], Digits(static_cast<std::uint64_t>(row.color)));
        widths[1] = std::max<std::size_t>(widths[1], 7);
        widths[2] = std::max(widths[2], Digits(row.pixels));
        widths[3] = std::max(widths[3], Digits(row.x) + 2 + Digits(row.y));
        widths[4] = std::max(widths[4], item.size());
    }
    auto writeLine = [&](const std::array<std::string_view, Columns>& cells) {
        for (std::size_t c = 0; c < Columns; ++c) {
            const std::size_t padding = widths[c] - cells[c].size();
            const bool last = c + 1 == Columns;
            if (alignRight[c]) {
                out << std::string(padding, ' ') << cells[c];
            } else {
                out << cells[c];
                if (!last) {
                    out << std::string(padding, ' ');
                }
            }
            out << (last ? "\n" : "  ");
        }
        out.flush(false);
    };
    writeLine(titles);
    for (const ColorTally::Entry& entry : entries) {
        const Row row = make(entry);
        ItemCell(row, item);
        const std::string color = std::to_string(row.color);
        const std::string pixels = std::to_string(row.pixels);
        const std::string position = PositionText(row);
        const std::string rgb = image::RgbText(row.color);
        writeLine({color, rgb, pixels, position, item});
    }
}

void WriteCsv(Output& out, const std::vector<ColorTally::Entry>& entries, const RowMaker& make) {
    out << "color,rgb,pixels,x,y,item,nearest_color,nearest_rgb,nearest_item,distance\n";
    for (const ColorTally::Entry& entry : entries) {
        const Row row = make(entry);
        out.number(row.color) << ',' << image::RgbText(row.color) << ',';
        out.number(row.pixels) << ',';
        out.number(row.x) << ',';
        out.number(row.y) << ',';
        if (row.item) {
            out.number(*row.item);
        } else {
            out << "unmatched";
        }
        out << ',';
        if (row.nearest) {
            out.number(row.nearest->color) << ',' << image::RgbText(row.nearest->color) << ',';
            out.number(row.nearestItem) << ',' << DistanceText(row.nearest->distance);
        } else {
            out << ",,,";
        }
        out << '\n';
        out.flush(false);
    }
}

// The shape is documented with the command's --json option; keys in the order a JSON library
// that sorts them writes, two spaces an indent.
void WriteJson(Output& out, const std::vector<ColorTally::Entry>& entries, const RowMaker& make) {
    if (entries.empty()) {
        out << "[]\n";
        return;
    }
    out << "[\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Row row = make(entries[i]);
        out << "  {\n    \"color\": ";
        out.number(row.color) << ",\n    \"item\": ";
        if (row.item) {
            out.number(*row.item);
        } else {
            out << "null";
        }
        out << ",\n    \"nearest\": ";
        if (row.nearest) {
            out << "{\n      \"color\": ";
            out.number(row.nearest->color) << ",\n      \"distance\": ";
            out.jsonNumber(row.nearest->distance) << ",\n      \"item\": ";
            out.number(row.nearestItem)
                << ",\n      \"rgb\": \"" << image::RgbText(row.nearest->color) << "\"\n    }";
        } else {
            out << "null";
        }
        out << ",\n    \"pixels\": ";
        out.number(row.pixels) << ",\n    \"rgb\": \"" << image::RgbText(row.color)
                               << "\",\n    \"x\": ";
        out.number(row.x) << ",\n    \"y\": ";
        out.number(row.y) << (i + 1 == entries.size() ? "\n  }\n" : "\n  },\n");
        out.flush(false);
    }
    out << "]\n";
}

} // namespace

void WriteColorList(std::ostream& out, const ColorTally& tally, const mapgen::ColorItemTable& table,
                    ColorListForm form, std::size_t limit) {
    const std::vector<ColorTally::Entry> entries = tally.largest(limit);
    const RowMaker make(tally, table);
    Output output(out);
    switch (form) {
    case ColorListForm::Table:
        WriteTable(output, entries, make);
        if (entries.size() < tally.distinct()) {
            std::uint64_t listed = 0;
            for (const ColorTally::Entry& entry : entries) {
                listed += entry.pixels;
            }
            const std::size_t more = tally.distinct() - entries.size();
            output << "and ";
            output.number(more) << (more == 1 ? " more colour in " : " more colours in ");
            output.number(tally.pixels() - listed)
                << (tally.pixels() - listed == 1 ? " pixel\n" : " pixels\n");
        }
        break;
    case ColorListForm::Csv:
        WriteCsv(output, entries, make);
        break;
    case ColorListForm::Json:
        WriteJson(output, entries, make);
        break;
    }
}

} // namespace cli
