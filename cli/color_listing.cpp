/*
 * Writes a picture's colours as a table, CSV or JSON, each with its pixel count, first position
 * and matching item or nearest table colour. WriteColorList cuts the tally's entries into blocks,
 * lets several threads turn blocks into text and writes the pieces in order. CSV and JSON look up
 * and format a block in one pass. The table needs two: the first keeps every finding and measures
 * the cells, the second formats with the merged widths. Threads share the ListedColorMaker as a
 * const object, while everything they change sits in a Worker of their own.
 */
#include "cli/color_listing.h"

#include "cli/distance_texts.h"
#include "cli/listed_color_maker.h"
#include "cli/parallel_work.h"
#include "cli/text_buffer.h"
#include "util/huge_page_allocator.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

namespace cli {

namespace {

using Entries = std::span<const ColorTally::Entry>;
using Findings = std::span<const ColorFinding>;

// Rows are made in blocks of this many, on as many threads as the processor runs, and written in
// order: a block of JSON is about a megabyte.
constexpr std::size_t BlockRows = 4096;
constexpr unsigned MaxThreads = 8;

constexpr std::size_t Columns = 5;
using Widths = std::array<std::size_t, Columns>;
constexpr std::array<std::string_view, Columns> Titles{"Color", "RGB", "Pixels", "First x, y",
                                                       "Item"};

constexpr std::string_view NoTableColorText = "unmatched, no table colour to compare";

TextBuffer& Rgb(TextBuffer& out, image::ColorValue color) {
    return out.inPlace<RgbDigitsSize>([color](char* at) { WriteRgbDigits(color, at); });
}

// Counts decimal digits, with 0 counting as one: 1234 goes through the loop three times and gives
// 4.
std::size_t Digits(std::uint64_t value) {
    std::size_t count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

// The value is widened to 64 bits before std::abs because the smallest 32-bit integer has no
// positive counterpart in 32 bits; -2147483648 gives 10 digits and a sign, 11.
std::size_t SignedDigits(std::int32_t value) {
    return Digits(static_cast<std::uint64_t>(std::abs(std::int64_t{value}))) + (value < 0 ? 1 : 0);
}

// What one thread keeps while it makes rows.
struct Worker {
    explicit Worker(ColorListForm form)
        : distances(form == ColorListForm::Json ? DistanceTexts::Style::Json
                                                : DistanceTexts::Style::TwoDecimals) {}

    // Producing a text needs a non-const DistanceTexts, so each thread has its own and no lock is
    // needed.
    DistanceTexts distances;
    std::vector<ColorFinding> findings; // of the block being made
    // Holds the widest cells this thread has met during the table's first pass, then the widths
    // merged from all threads for the second.
    Widths widths{};
};

// Measures the cell in bytes without building it. The branches and pieces are those of TableRows,
// so a change to what is written there belongs here too.
std::size_t ItemCellSize(const ListedColor& row, const ListedColorMaker& make,
                         DistanceTexts& distances) {
    if (row.matched()) {
        return SignedDigits(row.item()) + make.matchedName(row).size() +
               make.matchedVariants(row).size();
    }
    if (row.byNearest) {
        return make.byNearestBefore(row).size() +
               distances.text(row.finding.squaredDistance).size();
    }
    if (!row.hasNearest()) {
        return NoTableColorText.size();
    }
    return make.nearestBefore(row).size() + distances.text(row.finding.squaredDistance).size();
}

void WidenTo(Widths& widths, const ListedColor& row, const ListedColorMaker& make,
             DistanceTexts& distances) {
    widths[0] = std::max(widths[0], Digits(static_cast<std::uint64_t>(row.color)));
    widths[1] = std::max<std::size_t>(widths[1], 7);
    widths[2] = std::max(widths[2], Digits(row.pixels));
    // The 2 is the ", " between the numbers: x 12 and y 345 take 2 + 2 + 3 = 7.
    widths[3] = std::max(widths[3], Digits(row.x) + 2 + Digits(row.y));
    widths[4] = std::max(widths[4], ItemCellSize(row, make, distances));
}

// The titles; Color and Pixels are aligned right, and the last column has no padding.
void TableTitles(TextBuffer& out, const Widths& widths) {
    // The subtractions are unsigned, so no width may be smaller than its title; WriteColorList
    // ensures this by starting each width at the title's length.
    out.spaces(widths[0] - Titles[0].size()) << Titles[0] << "  " << Titles[1];
    out.spaces(widths[1] - Titles[1].size()) << "  ";
    out.spaces(widths[2] - Titles[2].size()) << Titles[2] << "  " << Titles[3];
    out.spaces(widths[3] - Titles[3].size()) << "  " << Titles[4] << '\n';
}

void TableRows(TextBuffer& out, Entries entries, Findings findings, const ListedColorMaker& make,
               DistanceTexts& distances, const Widths& widths) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ListedColor row = make(entries[i], findings[i]);
        Rgb(out.number(row.color, widths[0]) << "  ", row.color);
        out.spaces(widths[1] - 7) << "  ";
        out.number(row.pixels, widths[2]) << "  ";
        // The position cell is two numbers and a separator, so its length is taken from how far
        // the buffer grew and the padding is worked out from that. It cannot go below zero, since
        // WidenTo measured this same row in the first pass.
        const std::size_t position = out.size();
        out.number(row.x) << ", ";
        out.number(row.y);
        out.spaces(widths[3] - (out.size() - position)) << "  ";
        if (row.matched()) {
            out.number(row.item()) << make.matchedName(row) << make.matchedVariants(row);
        } else if (row.byNearest) {
            out << make.byNearestBefore(row) << distances.text(row.finding.squaredDistance);
        } else if (!row.hasNearest()) {
            out << NoTableColorText;
        } else {
            out << make.nearestBefore(row) << distances.text(row.finding.squaredDistance);
        }
        out << '\n';
    }
}

// How a colour is matched, as CSV and JSON say it when the table matches nearest colours.
std::string_view MatchWord(const ListedColor& row) {
    return row.matched() ? "exact" : (row.byNearest ? "nearest" : "none");
}

void CsvRows(TextBuffer& out, Entries entries, Findings findings, const ListedColorMaker& make,
             DistanceTexts& distances) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ListedColor row = make(entries[i], findings[i]);
        Rgb(out.number(row.color) << ',', row.color) << ',';
        out.number(row.pixels) << ',';
        out.number(row.x) << ',';
        out.number(row.y) << ',';
        if (row.matched()) {
            out.number(row.item());
        } else if (row.byNearest) {
            out << make.nearestItem(row);
        } else {
            out << "unmatched";
        }
        out << ',';
        if (row.hasNearest()) {
            out << make.nearestBefore(row) << distances.text(row.finding.squaredDistance);
        } else {
            // Three commas stand for four empty fields, nearest_color to distance, so that the
            // columns after them stay in place.
            out << ",,,";
        }
        // The optional columns must keep the order and the conditions of the header line in
        // WriteColorList, or values would land under the wrong titles.
        if (make.namesPairs()) {
            out << ',' << make.matchedName(row) << ','
                << (row.hasNearest() ? make.nearestName(row) : std::string_view());
        }
        if (make.variesPairs()) {
            out << ',' << make.matchedVariants(row);
        }
        if (make.showsMatch()) {
            out << ',' << MatchWord(row);
        }
        out << '\n';
    }
}

// The shape is documented with the command's --json option; keys in the order a JSON library
// that sorts them writes, two spaces an indent. `endsList` when the last row ends the array.
void JsonRows(TextBuffer& out, Entries entries, Findings findings, const ListedColorMaker& make,
              DistanceTexts& distances, bool endsList) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ListedColor row = make(entries[i], findings[i]);
        out << "  {\n    \"color\": ";
        out.number(row.color) << ",\n    \"item\": ";
        if (row.matched()) {
            out.number(row.item());
        } else if (row.byNearest) {
            out << make.nearestItem(row);
        } else {
            out << "null";
        }
        if (make.showsMatch()) {
            out << ",\n    \"match\": \"" << MatchWord(row) << '"';
        }
        if (make.namesPairs()) {
            // No quotes are added here, so the maker's text has to be a complete JSON value by
            // itself.
            out << ",\n    \"name\": " << make.matchedName(row);
        }
        out << ",\n    \"nearest\": ";
        if (row.hasNearest()) {
            out << make.nearestBefore(row) << distances.text(row.finding.squaredDistance)
                << make.nearestAfter(row);
        } else {
            out << "null";
        }
        out << ",\n    \"pixels\": ";
        Rgb(out.number(row.pixels) << ",\n    \"rgb\": \"", row.color) << '"';
        if (make.variesPairs()) {
            out << ",\n    \"variants\": " << make.matchedVariants(row);
        }
        out << ",\n    \"x\": ";
        out.number(row.x) << ",\n    \"y\": ";
        // Only the last row of the last block goes without a comma; the last row of an earlier
        // block still needs one, because the next block continues the array.
        out.number(row.y) << (endsList && i + 1 == entries.size() ? "\n  }\n" : "\n  },\n");
    }
}

} // namespace

void WriteColorList(std::ostream& out, ColorTally& tally, const mapgen::ColorItemTable& table,
                    const lists::Lines& names, ColorListForm form, std::size_t limit) {
    const Entries entries = tally.largest(limit);
    const ListedColorMaker make(tally.width(), table, form, names);
    // Rounds up: 10000 entries make 3 blocks, the last with 10000 - 8192 = 1808 rows. No entries
    // make no blocks, so `block` is not called then.
    const std::size_t blocks = (entries.size() + BlockRows - 1) / BlockRows;
    auto block = [&](std::size_t number) {
        return entries.subspan(number * BlockRows,
                               std::min(BlockRows, entries.size() - number * BlockRows));
    };
    // hardware_concurrency() may return 0 when the number is unknown; the clamp turns that into 1
    // thread, and 32 into 8.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, MaxThreads);
    std::vector<Worker> workers(threads, Worker(form));
    auto write = [&out](std::string_view text) {
        if (!text.empty()) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
        }
    };

    // The table's widths need every row before the first is written, so its findings are kept.
    std::vector<ColorFinding, util::HugePageAllocator<ColorFinding>> kept;
    TextBuffer head;
    switch (form) {
    case ColorListForm::Table: {
        kept.resize(entries.size());
        // Each block writes its own stretch of `kept` and its thread's own Worker, so the threads
        // need no lock. The merge below reads all workers, so every block has to be finished when
        // this call returns.
        ForEachInParallel(blocks, threads, [&](unsigned w, std::size_t number) {
            Worker& worker = workers[w];
            const Entries rows = block(number);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // The index counts over the whole list: row 5 of block 2 is 2 * 4096 + 5 = 8197.
                // The second pass finds its findings by the same sum.
                ColorFinding& finding = kept[number * BlockRows + i];
                finding = make.find(rows[i].color);
                WidenTo(worker.widths, make(rows[i], finding), make, worker.distances);
            }
        });
        Widths widths{};
        for (std::size_t c = 0; c < Columns; ++c) {
            widths[c] = Titles[c].size();
            for (const Worker& worker : workers) {
                widths[c] = std::max(widths[c], worker.widths[c]);
            }
        }
        // Any thread may make any block in the second pass, so all of them need the same merged
        // widths for the columns to line up.
        std::for_each(workers.begin(), workers.end(), [&](Worker& w) { w.widths = widths; });
        TableTitles(head, widths);
        break;
    }
    case ColorListForm::Csv:
        head << "color,rgb,pixels,x,y,item,nearest_color,nearest_rgb,nearest_item,distance"
             << (make.namesPairs() ? ",name,nearest_name" : "")
             << (make.variesPairs() ? ",variants" : "") << (make.showsMatch() ? ",match\n" : "\n");
        break;
    case ColorListForm::Json:
        // With no entries this is the whole document: no block follows, and the tail adds no
        // closing bracket.
        head << (entries.empty() ? "[]\n" : "[\n");
        break;
    }
    write(head.view());

    WritePiecesInOrder(
        blocks, threads,
        [&](unsigned w, std::size_t number, TextBuffer& text) {
            Worker& worker = workers[w];
            const Entries rows = block(number);
            Findings findings;
            if (form == ColorListForm::Table) {
                findings = Findings(kept).subspan(number * BlockRows, rows.size());
            } else {
                // The vector is reused from block to block, and `findings` is only a view of it,
                // valid until this worker resizes it for its next block. The rows are therefore
                // turned into text before the function returns.
                worker.findings.resize(rows.size());
                std::transform(
                    rows.begin(), rows.end(), worker.findings.begin(),
                    [&make](const ColorTally::Entry& entry) { return make.find(entry.color); });
                findings = worker.findings;
            }
            switch (form) {
            case ColorListForm::Table:
                TableRows(text, rows, findings, make, worker.distances, worker.widths);
                break;
            case ColorListForm::Csv:
                CsvRows(text, rows, findings, make, worker.distances);
                break;
            case ColorListForm::Json:
                JsonRows(text, rows, findings, make, worker.distances, number + 1 == blocks);
                break;
            }
        },
        write);

    TextBuffer tail;
    // A table cut short by the limit ends with what was left out. With 100 pixels in three
    // colours, of which the two listed cover 60 and 39, it says "and 1 more colour in 1 pixel".
    // CSV and JSON get no such line.
    if (form == ColorListForm::Table && entries.size() < tally.distinct()) {
        std::uint64_t listed = 0;
        for (const ColorTally::Entry& entry : entries) {
            listed += entry.pixels;
        }
        const std::size_t more = tally.distinct() - entries.size();
        tail << "and ";
        tail.number(more) << (more == 1 ? " more colour in " : " more colours in ");
        tail.number(tally.pixels() - listed)
            << (tally.pixels() - listed == 1 ? " pixel\n" : " pixels\n");
    } else if (form == ColorListForm::Json && !entries.empty()) {
        tail << "]\n";
    }
    write(tail.view());
}

} // namespace cli
