/*
 * Finds what would make a run fail or surprise its user in the item, colour, name and variant
 * lists, and reports it as a list of problems instead of stopping at the first. Both forms of the
 * loaded lists go through the same template, which compares the lengths, then checks the lines of
 * each list, then looks for colours held by several pairs. Conversion errors are caught line by
 * line and become problem texts. Zero bytes need a separate pass over the files themselves, since
 * the loaded lines end before them.
 */
#include "reports/list_checker.h"

#include "image/color_value.h"
#include "image/rgb_text.h"
#include "lists/line_splitter.h"
#include "mapgen/color_item_table.h"
#include "mapgen/item_variants.h"
#include "util/file_io.h"
#include "util/integer_text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace cli {

namespace {

// The value a non-empty line converts to, or the conversion's message.
struct LineValue {
    // Set when the line converts; otherwise it is empty and `error` holds the message.
    std::optional<std::int32_t> value;
    std::string error;
};

// Catching the exception here lets the callers go on to the next line, so one check reports all
// bad lines.
LineValue Convert(std::string_view line) {
    try {
        return {mapgen::ListLineValue(std::string(line)), {}};
    } catch (const std::runtime_error& e) {
        return {std::nullopt, e.what()};
    }
}

// Looks at the prefix alone, after an optional sign, so "-$10" counts too. Whether the digits are
// valid has been settled by Convert before ColorLineNote runs.
bool IsHexadecimal(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    return text.starts_with('$') || text.starts_with('x') || text.starts_with('X') ||
           text.starts_with("0x") || text.starts_with("0X");
}

// A colour line that a run reads but that does not say what its writer likely meant.
std::optional<std::string> ColorLineNote(std::string_view line, std::int32_t value) {
    // For "$FF0000" the value is 16711680, whose low byte, red, is 0 and whose third byte, blue,
    // is 255. Someone who writes colours as red, green, blue digits meant pure red, which is 255
    // here, so the note gives both readings.
    const std::string_view text = util::Trim(line);
    if (IsHexadecimal(text)) {
        std::string note(1, '\'');
        note += text;
        note += "' is hexadecimal: it means " + std::to_string(value) + ", which is " +
                image::RgbText(value) +
                " (colour values hold red in the low byte); the colour written " +
                image::RgbText(image::ColorFromRgbDigits(value)) + " is " +
                std::to_string(image::ColorFromRgbDigits(value));
        return note;
    }
    // Reached for decimal lines only: a hexadecimal line with blanks around it gets the note above
    // and not this one.
    if (text.size() != line.size()) {
        std::string note = "blanks around '";
        note += text;
        note += "': a run reads " + std::to_string(value) +
                ", but the window's colour list cannot paint this line";
        return note;
    }
    return std::nullopt;
}

// A byte-order mark at the start of a list file, which no list line may hold.
template <typename List>
void CheckByteOrderMark(const List& lines, const std::string& file,
                        std::vector<ListProblem>& problems) {
    if (!lines.empty()) {
        if (std::optional<std::string> text = ByteOrderMarkText(std::string(lines[0]))) {
            problems.push_back({file, 1, std::move(*text)});
        }
    }
}

// A byte 0 in the list file at `file`, where every reader stops, so that the lines after it are
// lost without a word. The file is read a piece at a time.
void CheckByteZero(const std::string& file, std::vector<ListProblem>& problems) {
    constexpr std::size_t PieceBytes = std::size_t{1} << 20;
    std::uint64_t size = 0;
    std::optional<std::uint64_t> zero;
    std::size_t lines = 0;
    const auto count = [&lines](std::string_view) { ++lines; };
    try {
        // A missing file is no problem of this check; the name and variant lists, for example,
        // need not exist.
        if (!util::FileExists(file)) {
            return;
        }
        const util::FileDescriptor fd = util::OpenRegularFile(file);
        lists::LineSplitter splitter;
        std::vector<char> piece(PieceBytes);
        for (;;) {
            const std::size_t got = util::ReadAt(fd.get(), piece.data(), piece.size(), size, file);
            if (got == 0) {
                break;
            }
            const std::string_view bytes(piece.data(), got);
            // Once a zero byte is found, the later pieces are read just to learn the file's size.
            if (!zero) {
                const std::size_t at = bytes.find('\0');
                if (at != std::string_view::npos) {
                    // `size` still holds the offset at which this piece starts, so the sum is the
                    // byte's offset in the whole file.
                    zero = size + at;
                    // The line the byte lies in: one more than those ended before it.
                    splitter.feed(bytes.substr(0, at), count);
                    splitter.feed("x", count);
                    splitter.finish(count);
                } else {
                    splitter.feed(bytes, count);
                }
            }
            size += got;
        }
    } catch (const std::runtime_error&) {
        return; // reading the lists reported it already
    }
    if (!zero) {
        return;
    }
    problems.push_back({file, static_cast<int>(lines),
                        "a byte 0 ends the list here: runs and the window read nothing after it "
                        "(" +
                            std::to_string(size - *zero) + " bytes); remove it to keep the rest"});
}

// Empty lines, lines that are not integers and, for colours, values outside 0 to 16777215,
// hexadecimal values and values with blanks around them.
template <typename List>
void CheckLines(const List& lines, const std::string& file, bool colors,
                std::vector<ListProblem>& problems) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        // Handled before the conversion, because a run does not fail on an empty line but leaves
        // the slot as it was.
        if (lines[i].empty()) {
            problems.push_back({file, line,
                                colors ? "empty line: the colour slot keeps its previous value, 0 "
                                         "in a fresh run, which matches black pixels"
                                       : "empty line: the item slot keeps its previous value, 0 "
                                         "in a fresh run"});
            continue;
        }
        // The tests go from worst to mildest and a line gets one problem at most: a hexadecimal
        // colour outside the pixel range is reported for its range, without the note on its
        // notation. Item lines are only required to convert.
        const LineValue converted = Convert(lines[i]);
        if (!converted.value) {
            problems.push_back({file, line, converted.error});
        } else if (colors && !image::IsPixelColor(*converted.value)) {
            problems.push_back({file, line,
                                "colour " + std::to_string(*converted.value) +
                                    " lies outside 0 to 16777215 and never matches a pixel"});
        } else if (colors) {
            if (auto note = ColorLineNote(lines[i], *converted.value)) {
                problems.push_back({file, line, std::move(*note)});
            }
        }
    }
}

// Names the winning pair's item in the duplicate report. A line that does not convert is quoted as
// it stands, since CheckLines has reported its error already.
std::string ItemText(std::string_view line) {
    if (line.empty()) {
        return "item 0 from an empty line";
    }
    const LineValue converted = Convert(line);
    return converted.value ? "item " + std::to_string(*converted.value)
                           : "item '" + std::string(util::Trim(line)) + "'";
}

// The colour a run gives colour line `line`, when a pixel can have it; an empty line leaves the
// slot at 0 in a fresh run.
std::optional<std::int32_t> PairColor(std::string_view line) {
    // Treating an empty line as 0 lets it clash with a line that says 0, as the two would in a
    // fresh run. A line that does not convert gives no colour and takes no part in the search for
    // duplicates.
    const std::optional<std::int32_t> color =
        line.empty() ? std::optional<std::int32_t>(0) : Convert(line).value;
    return color && image::IsPixelColor(*color) ? color : std::nullopt;
}

// Colours that more than one pair in use holds; the pair with the highest index decides. A first
// pass marks the colours met more than once, so that only their lines are kept.
template <typename List>
void CheckDuplicates(const List& items, const List& colors, const ListPaths& paths,
                     std::vector<ListProblem>& problems) {
    // Lines past the end of the shorter list form no pair, so they cannot decide a colour. The
    // limit also keeps items[winner] below within the item list.
    const std::size_t pairs = std::min(items.size(), colors.size());
    constexpr std::size_t ColorCount = std::size_t{1} << 24;
    // One flag for each 24-bit colour, so the memory for the flags is the same for a short list
    // and a very long one. PairColor lets only pixel colours through, which keeps the index in
    // range.
    std::vector<bool> seen(ColorCount);
    std::vector<bool> repeated(ColorCount);
    for (std::size_t i = 0; i < pairs; ++i) {
        if (const auto color = PairColor(colors[i])) {
            const auto at = static_cast<std::size_t>(*color);
            // This must come before `seen` is set: the other way round, the first line of a colour
            // would already mark it as repeated.
            repeated[at] = repeated[at] || seen[at];
            seen[at] = true;
        }
    }
    std::vector<std::pair<std::int32_t, std::size_t>> held; // colour and index, in index order
    for (std::size_t i = 0; i < pairs; ++i) {
        const auto color = PairColor(colors[i]);
        if (color && repeated[static_cast<std::size_t>(*color)]) {
            held.emplace_back(*color, i);
        }
    }
    std::stable_sort(held.begin(), held.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t first = 0; first < held.size();) {
        const std::int32_t color = held[first].first;
        std::size_t end = first;
        while (end < held.size() && held[end].first == color) {
            ++end;
        }
        std::string where;
        // Joins the line numbers as a sentence does: indexes 0, 2 and 7 give "1, 3 and 8".
        for (std::size_t n = first; n < end; ++n) {
            where += (n == first     ? ""
                      : n + 1 == end ? " and "
                                     : ", ") +
                     std::to_string(held[n].second + 1);
        }
        const std::size_t winner = held[end - 1].second;
        problems.push_back({paths.colors, 0,
                            "colour " + std::to_string(color) + " is on lines " + where +
                                "; the pair on line " + std::to_string(winner + 1) + " wins (" +
                                ItemText(items[winner]) + ")"});
        first = end;
    }
}

std::string LineCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}

} // namespace

std::optional<std::string> ByteOrderMarkText(const std::string& firstLine) {
    if (firstLine.starts_with("\xEF\xBB\xBF")) {
        return "the file starts with a UTF-8 byte-order mark, which makes the first line no "
               "number; save the file without it";
    }
    // The two byte orders of UTF-16 start with different marks, but the remedy is the same.
    if (firstLine.starts_with("\xFF\xFE") || firstLine.starts_with("\xFE\xFF")) {
        return "the file starts with a UTF-16 byte-order mark; list files hold one byte a "
               "character, so save it as plain text";
    }
    return std::nullopt;
}

namespace {

template <typename List>
std::vector<ListProblem> Check(const List& itemLines, const List& colorLines,
                               const ListPaths& paths, std::size_t nameLines) {
    std::vector<ListProblem> problems;
    const std::size_t items = itemLines.size();
    const std::size_t colors = colorLines.size();

    if (items > static_cast<std::size_t>(mapgen::ColorItemTable::Capacity)) {
        problems.push_back({paths.items, 0,
                            LineCount(items) + ", but the table holds at most " +
                                std::to_string(mapgen::ColorItemTable::Capacity) +
                                " pairs: a run is refused"});
    }
    if (items != colors) {
        std::string consequence =
            items > colors
                ? "a run fails with \"" +
                      mapgen::ListIndexOutOfBoundsMessage(static_cast<int>(colors)) + "\""
                : "the colour lines after line " + std::to_string(items) + " are ignored";
        problems.push_back({{},
                            0,
                            paths.items + " has " + LineCount(items) + " and " + paths.colors +
                                " has " + std::to_string(colors) + ": " + consequence});
    }
    CheckByteOrderMark(itemLines, paths.items, problems);
    CheckLines(itemLines, paths.items, false, problems);
    CheckByteOrderMark(colorLines, paths.colors, problems);
    CheckLines(colorLines, paths.colors, true, problems);
    CheckDuplicates(itemLines, colorLines, paths, problems);
    // Fewer names than items is no problem, as names are optional; surplus names are reported
    // because they belong to nothing.
    if (nameLines > items) {
        problems.push_back({paths.names(), 0,
                            LineCount(nameLines) + " for the " + LineCount(items) + " of " +
                                paths.items + ": the names after line " + std::to_string(items) +
                                " name no pair"});
    }
    return problems;
}

} // namespace

std::vector<ListProblem> CheckLists(const lists::ListPair& lists, const ListPaths& paths,
                                    const lists::Lines& names) {
    return Check(lists.items, lists.colors, paths, names.size());
}

std::vector<ListProblem> CheckLists(const lists::LineListPair& lists, const ListPaths& paths,
                                    std::size_t nameLines) {
    return Check(lists.items, lists.colors, paths, nameLines);
}

std::vector<ListProblem> CheckVariants(const lists::Lines& variants, std::size_t pairs,
                                       const ListPaths& paths) {
    std::vector<ListProblem> problems;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        try {
            // The parsed result is dropped: the call is made for the exception it throws on a bad
            // line.
            mapgen::ParseVariantLine(variants[i]);
        } catch (const std::runtime_error& e) {
            std::string text = e.what();
            // A bad line past the last pair is still reported, but without the claim that a run
            // fails on it.
            if (i < pairs) {
                text += ": a run fails";
            }
            problems.push_back({paths.variants(), static_cast<int>(i + 1), text});
        }
    }
    if (variants.size() > pairs) {
        problems.push_back({paths.variants(), 0,
                            LineCount(variants.size()) + " for the " + LineCount(pairs) + " of " +
                                paths.items + ": the lines after line " + std::to_string(pairs) +
                                " give no pair variants"});
    }
    return problems;
}

std::vector<ListProblem> CheckByteZeros(const ListPaths& paths) {
    std::vector<ListProblem> problems;
    // Problems come out in this order of files, at most one for each, since CheckByteZero reports
    // the first zero byte alone.
    for (const std::string& file : {paths.items, paths.colors, paths.names(), paths.variants()}) {
        CheckByteZero(file, problems);
    }
    return problems;
}

} // namespace cli
