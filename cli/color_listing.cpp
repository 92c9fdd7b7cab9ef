#include "cli/color_listing.h"

#include "mapgen/color_lookup.h"
#include "mapgen/nearest_color_finder.h"
#include "util/huge_page_allocator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

namespace {

// Text made in one buffer and handed to the stream in large pieces.
class Output {
public:
    explicit Output(std::ostream& out) : m_out(out), m_text(PieceBytes) {}
    ~Output() { flush(); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    Output& operator<<(std::string_view text) {
        std::memcpy(room(text.size()), text.data(), text.size());
        m_used += text.size();
        return *this;
    }
    Output& operator<<(char c) {
        *room(1) = c;
        ++m_used;
        return *this;
    }
    template <typename Number> Output& number(Number value) {
        char* at = room(MaxDigits);
        m_used =
            static_cast<std::size_t>(std::to_chars(at, at + MaxDigits, value).ptr - m_text.data());
        return *this;
    }
    // `count` spaces.
    Output& spaces(std::size_t count) {
        std::memset(room(count), ' ', count);
        m_used += count;
        return *this;
    }
    // Hands the text over once a piece is full; `force` always.
    void flush(bool force = true) {
        if (force || m_used >= PieceBytes) {
            m_out.write(m_text.data(), static_cast<std::streamsize>(m_used));
            m_used = 0;
        }
    }

private:
    static constexpr std::size_t PieceBytes = std::size_t{1} << 20;
    static constexpr std::size_t MaxDigits = 24;

    // Where `bytes` more can be written.
    char* room(std::size_t bytes) {
        if (m_text.size() - m_used < bytes) {
            m_text.resize(std::max(m_text.size() * 2, m_used + bytes));
        }
        return m_text.data() + m_used;
    }

    std::ostream& m_out;
    std::vector<char> m_text;
    std::size_t m_used = 0;
};

// "#RRGGBB", red from the value's low byte.
std::array<char, 7> RgbDigits(image::ColorValue color) {
    constexpr std::string_view Hex = "0123456789ABCDEF";
    std::array<char, 7> text{'#'};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const auto value = static_cast<unsigned>(color >> (8 * channel)) & 0xFFu;
        text[1 + 2 * channel] = Hex[value >> 4];
        text[2 + 2 * channel] = Hex[value & 0xFu];
    }
    return text;
}

std::string_view View(const std::array<char, 7>& text) {
    return {text.data(), text.size()};
}

std::size_t Digits(std::uint64_t value) {
    std::size_t count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

// The distance whose square is `squared` with two decimals, as std::to_chars writes the double
// sqrt(squared) in fixed notation: the square root of a whole number is whole or irrational, and
// no double near one lies on the other side of a rounding point, so whole numbers give it exactly.
std::string_view DistanceText(std::uint32_t squared, std::array<char, 16>& text) {
    const std::uint64_t scaled = std::uint64_t{squared} * 10000;
    auto hundredths = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(scaled)));
    while (hundredths * hundredths > scaled) {
        --hundredths;
    }
    while ((hundredths + 1) * (hundredths + 1) <= scaled) {
        ++hundredths;
    }
    if (scaled - hundredths * hundredths > hundredths) {
        ++hundredths; // past the half
    }
    char* end = std::to_chars(text.data(), text.data() + text.size(), hundredths / 100).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + hundredths % 100 / 10);
    *end++ = static_cast<char>('0' + hundredths % 10);
    return {text.data(), static_cast<std::size_t>(end - text.data())};
}

// The distance whose square is `squared` as JSON writes a double: the shortest text that reads
// back, with ".0" when that is a whole number. Each square is written once and kept.
class JsonDistances {
public:
    std::string_view text(std::uint32_t squared) {
        if (squared >= m_starts.size()) {
            m_starts.resize(squared + 1, 0);
        }
        if (m_starts[squared] == 0) {
            char digits[32];
            const double distance = std::sqrt(static_cast<double>(squared));
            char* end = std::to_chars(digits, digits + sizeof digits, distance).ptr;
            if (std::find_if(digits, end, [](char c) { return c == '.' || c == 'e'; }) == end) {
                *end++ = '.';
                *end++ = '0';
            }
            m_starts[squared] = static_cast<std::uint32_t>(m_texts.size());
            m_texts += static_cast<char>(end - digits);
            m_texts.append(digits, end);
        }
        const std::uint32_t start = m_starts[squared];
        return {m_texts.data() + start + 1, static_cast<std::size_t>(m_texts[start])};
    }

private:
    std::vector<std::uint32_t> m_starts; // by square; 0 until written
    std::string m_texts{'\0'};           // each a length and the characters
};

// What the table gives a colour: its item, or the nearest table colour.
struct Finding {
    static constexpr std::uint32_t Matched = UINT32_MAX;
    static constexpr std::uint32_t NoTableColor = UINT32_MAX - 1;

    std::uint32_t value = 0;                 // the item, or the nearest's place in the finder
    std::uint32_t squaredDistance = Matched; // or NoTableColor
};

// What a row says of one colour.
struct Row {
    image::ColorValue color = 0;
    std::uint32_t pixels = 0;
    std::uint32_t x = 0; // from 1
    std::uint32_t y = 0;
    Finding finding;

    bool matched() const { return finding.squaredDistance == Finding::Matched; }
    bool nearest() const { return !matched() && finding.squaredDistance != Finding::NoTableColor; }
    std::int32_t item() const { return static_cast<std::int32_t>(finding.value); }
};

// Makes the rows of one listing. What a row says of its nearest table colour is the same for every
// colour near it, so it is written once for each table colour, in the listing's form: the text
// before the distance and the text after it.
class RowMaker {
public:
    RowMaker(const ColorTally& tally, const mapgen::ColorItemTable& table, ColorListForm form)
        : m_lookup(table), m_finder(table),
          m_width(static_cast<std::uint32_t>(std::max(tally.width(), 1))) {
        for (const image::ColorValue color : m_finder.colors()) {
            const std::string number = std::to_string(color);
            const std::string rgb(View(RgbDigits(color)));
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

    Finding find(image::ColorValue color) const {
        if (const std::optional<std::int32_t> item = m_lookup.item(color)) {
            return {static_cast<std::uint32_t>(*item), Finding::Matched};
        }
        if (m_finder.colors().empty()) {
            return {0, Finding::NoTableColor};
        }
        const mapgen::NearestColorFinder::Found found = m_finder.find(color);
        return {found.index, found.squaredDistance};
    }

    Row operator()(const ColorTally::Entry& entry, Finding finding) const {
        return {entry.color, entry.pixels, entry.first % m_width + 1, entry.first / m_width + 1,
                finding};
    }

    std::string_view before(const Row& row) const { return m_before[row.finding.value]; }
    std::string_view after(const Row& row) const { return m_after[row.finding.value]; }

private:
    mapgen::ColorLookup m_lookup;
    mapgen::NearestColorFinder m_finder;
    std::uint32_t m_width;
    std::vector<std::string> m_before; // by place in the finder
    std::vector<std::string> m_after;
};

constexpr std::string_view NoTableColorText = "unmatched, no table colour to compare";

std::size_t ItemCellSize(const Row& row, const RowMaker& make) {
    if (row.matched()) {
        return Digits(static_cast<std::uint64_t>(std::abs(std::int64_t{row.item()}))) +
               (row.item() < 0 ? 1 : 0);
    }
    if (!row.nearest()) {
        return NoTableColorText.size();
    }
    std::array<char, 16> distance;
    return make.before(row).size() + DistanceText(row.finding.squaredDistance, distance).size();
}

void WriteTable(Output& out, std::span<const ColorTally::Entry> entries,
                std::span<const Finding> findings, const RowMaker& make) {
    constexpr std::size_t Columns = 5;
    const std::array<std::string_view, Columns> titles{"Color", "RGB", "Pixels", "First x, y",
                                                       "Item"};
    std::array<std::size_t, Columns> widths{};
    for (std::size_t c = 0; c < Columns; ++c) {
        widths[c] = titles[c].size();
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Row row = make(entries[i], findings[i]);
        widths[0] = std::max(widths[0], Digits(static_cast<std::uint64_t>(row.color)));
        widths[1] = std::max<std::size_t>(widths[1], 7);
        widths[2] = std::max(widths[2], Digits(row.pixels));
        widths[3] = std::max(widths[3], Digits(row.x) + 2 + Digits(row.y));
        widths[4] = std::max(widths[4], ItemCellSize(row, make));
    }
    // Right-aligned: Color and Pixels; the last column has no padding.
    out.spaces(widths[0] - titles[0].size()) << titles[0] << "  " << titles[1];
    out.spaces(widths[1] - titles[1].size()) << "  ";
    out.spaces(widths[2] - titles[2].size()) << titles[2] << "  " << titles[3];
    out.spaces(widths[3] - titles[3].size()) << "  " << titles[4] << '\n';
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Row row = make(entries[i], findings[i]);
        out.spaces(widths[0] - Digits(static_cast<std::uint64_t>(row.color)));
        out.number(row.color) << "  " << View(RgbDigits(row.color));
        out.spaces(widths[1] - 7) << "  ";
        out.spaces(widths[2] - Digits(row.pixels));
        out.number(row.pixels) << "  ";
        out.number(row.x) << ", ";
        out.number(row.y);
        out.spaces(widths[3] - (Digits(row.x) + 2 + Digits(row.y))) << "  ";
        if (row.matched()) {
            out.number(row.item());
        } else if (!row.nearest()) {
            out << NoTableColorText;
        } else {
            std::array<char, 16> distance;
            out << make.before(row) << DistanceText(row.finding.squaredDistance, distance);
        }
        out << '\n';
        out.flush(false);
    }
}

void WriteCsv(Output& out, std::span<const ColorTally::Entry> entries,
              std::span<const Finding> findings, const RowMaker& make) {
    out << "color,rgb,pixels,x,y,item,nearest_color,nearest_rgb,nearest_item,distance\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Row row = make(entries[i], findings[i]);
        out.number(row.color) << ',' << View(RgbDigits(row.color)) << ',';
        out.number(row.pixels) << ',';
        out.number(row.x) << ',';
        out.number(row.y) << ',';
        if (row.matched()) {
            out.number(row.item());
        } else {
            out << "unmatched";
        }
        out << ',';
        if (row.nearest()) {
            std::array<char, 16> distance;
            out << make.before(row) << DistanceText(row.finding.squaredDistance, distance);
        } else {
            out << ",,,";
        }
        out << '\n';
        out.flush(false);
    }
}

// The shape is documented with the command's --json option; keys in the order a JSON library
// that sorts them writes, two spaces an indent.
void WriteJson(Output& out, std::span<const ColorTally::Entry> entries,
               std::span<const Finding> findings, const RowMaker& make) {
    if (entries.empty()) {
        out << "[]\n";
        return;
    }
    JsonDistances distances;
    out << "[\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Row row = make(entries[i], findings[i]);
        out << "  {\n    \"color\": ";
        out.number(row.color) << ",\n    \"item\": ";
        if (row.matched()) {
            out.number(row.item());
        } else {
            out << "null";
        }
        out << ",\n    \"nearest\": ";
        if (row.nearest()) {
            out << make.before(row) << distances.text(row.finding.squaredDistance)
                << make.after(row);
        } else {
            out << "null";
        }
        out << ",\n    \"pixels\": ";
        out.number(row.pixels) << ",\n    \"rgb\": \"" << View(RgbDigits(row.color))
                               << "\",\n    \"x\": ";
        out.number(row.x) << ",\n    \"y\": ";
        out.number(row.y) << (i + 1 == entries.size() ? "\n  }\n" : "\n  },\n");
        out.flush(false);
    }
    out << "]\n";
}

} // namespace

void WriteColorList(std::ostream& out, ColorTally& tally, const mapgen::ColorItemTable& table,
                    ColorListForm form, std::size_t limit) {
    const std::span<const ColorTally::Entry> entries = tally.largest(limit);
    const RowMaker make(tally, table, form);
    std::vector<Finding, util::HugePageAllocator<Finding>> findings(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        findings[i] = make.find(entries[i].color);
    }
    Output output(out);
    switch (form) {
    case ColorListForm::Table:
        WriteTable(output, entries, findings, make);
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
        WriteCsv(output, entries, findings, make);
        break;
    case ColorListForm::Json:
        WriteJson(output, entries, findings, make);
        break;
    }
}

} // namespace cli
