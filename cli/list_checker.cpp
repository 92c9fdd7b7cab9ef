/*
 * Turns loaded list files into a list of problems, each holding a file, a line number counted from
 * 1 (0 when no single line is meant) and a message. CheckLists compares the line counts, then
 * takes each list line by line, then looks for colours repeated across pairs and for surplus
 * names, appending to one vector in that order. CheckByteZeros is separate because it reads the
 * files' raw bytes instead of the loaded lines. A line that does not convert becomes a problem
 * rather than an exception, so one bad line does not hide the next.
 */
#include "cli/list_checker.h"

#include "image/color_value.h"
#include "image/rgb_text.h"
#include "mapgen/color_item_table.h"
#include "util/file_io.h"
#include "util/integer_text.h"

#include <map>
#include <optional>
#include <stdexcept>

namespace cli {

namespace {

// The value a non-empty line converts to, or the conversion's message.
struct LineValue {
    // Holds no value exactly when the conversion threw; `error` is filled in that case.
    std::optional<std::int32_t> value;
    std::string error;
};

// Turns the std::runtime_error of a failed conversion into a result, so that the loops over the
// lines can go on. An exception of another type still passes through.
LineValue Convert(const std::string& line) {
    try {
        return {mapgen::ListLineValue(line), {}};
    } catch (const std::runtime_error& e) {
        return {std::nullopt, e.what()};
    }
}

// Judges by the prefix alone, after one optional sign: "-$1F" counts as hexadecimal, and so does
// "x1F". The digits are not looked at, so the answer means something just for text that has
// already converted.
bool IsHexadecimal(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    return text.starts_with('$') || text.starts_with('x') || text.starts_with('X') ||
           text.starts_with("0x") || text.starts_with("0X");
}

// A colour line that a run reads but that does not say what its writer likely meant.
std::optional<std::string> ColorLineNote(const std::string& line, std::int32_t value) {
    const std::string_view text = util::Trim(line);
    // Tested before the blanks, so a hexadecimal line that also has blanks around it gets this
    // note alone.
    if (IsHexadecimal(text)) {
        std::string note(1, '\'');
        note += text;
        // For "$FF0000" the value is 16711680, whose low byte, red, is 0 and whose third byte,
        // blue, is 255. Someone who meant red needed 255, which is what swapping the outer bytes
        // gives, so the note shows both readings.
        note += "' is hexadecimal: it means " + std::to_string(value) + ", which is " +
                image::RgbText(value) +
                " (colour values hold red in the low byte); the colour written " +
                image::RgbText(image::ColorFromRgbDigits(value)) + " is " +
                std::to_string(image::ColorFromRgbDigits(value));
        return note;
    }
    // Trimming can just shorten the text, so a differing size means that blanks were cut off.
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
void CheckByteOrderMark(const lists::Lines& lines, const std::string& file,
                        std::vector<ListProblem>& problems) {
    if (!lines.empty()) {
        // Reported besides whatever CheckLines says about the same line, since that check sees the
        // line with the mark still in it.
        if (std::optional<std::string> text = ByteOrderMarkText(lines.front())) {
            problems.push_back({file, 1, std::move(*text)});
        }
    }
}

// A byte 0 in the list file at `file`, where every reader stops, so that the lines after it are
// lost without a word.
void CheckByteZero(const std::string& file, std::vector<ListProblem>& problems) {
    std::string bytes;
    try {
        // A missing file is no problem here: the name list is optional, and a missing list can
        // stand for the built-in pairs.
        if (!util::FileExists(file)) {
            return;
        }
        bytes = util::ReadFileBytes(file);
    } catch (const std::runtime_error&) {
        return; // reading the lists reported it already
    }
    const std::size_t zero = bytes.find('\0');
    if (zero == std::string::npos) {
        return;
    }
    // The line the byte lies in: one more than those ended before it.
    const std::size_t line = lists::SplitLines(bytes.substr(0, zero) + 'x').size();
    problems.push_back({file, static_cast<int>(line),
                        "a byte 0 ends the list here: runs and the window read nothing after it "
                        "(" +
                            std::to_string(bytes.size() - zero) +
                            " bytes); remove it to keep the rest"});
}

// Empty lines, lines that are not integers and, for colours, values outside 0 to 16777215,
// hexadecimal values and values with blanks around them.
void CheckLines(const lists::Lines& lines, const std::string& file, bool colors,
                std::vector<ListProblem>& problems) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        // Handled before the conversion, because an empty line is not a bad number: it leaves its
        // slot as it was.
        if (lines[i].empty()) {
            problems.push_back({file, line,
                                colors ? "empty line: the colour slot keeps its previous value, 0 "
                                         "in a fresh run, which matches black pixels"
                                       : "empty line: the item slot keeps its previous value, 0 "
                                         "in a fresh run"});
            continue;
        }
        const LineValue converted = Convert(lines[i]);
        // The branches exclude each other, so a line yields at most one problem here. The range
        // and the notes on writing concern colours; an item line passes once it converts.
        if (!converted.value) {
            problems.push_back({file, line, converted.error});
        } else if (colors && !image::IsPixelColor(*converted.value)) {
            // 16777216 and -1 are integers and convert, yet no pixel holds them, so the pair could
            // never be used.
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

// Describes the winning pair's item even when its line is faulty: an empty line gives item 0, "12"
// gives item 12, and a line that does not convert, such as "abc", is quoted as it stands without
// its outer blanks.
std::string ItemText(const std::string& line) {
    if (line.empty()) {
        return "item 0 from an empty line";
    }
    const LineValue converted = Convert(line);
    return converted.value ? "item " + std::to_string(*converted.value)
                           : "item '" + std::string(util::Trim(line)) + "'";
}

// Colours that more than one pair in use holds; the pair with the highest index decides.
void CheckDuplicates(const lists::ListPair& lists, const ListPaths& paths,
                     std::vector<ListProblem>& problems) {
    // Lines past the end of the shorter list form no pair: with 5 items and 3 colours, the first 3
    // are compared.
    const std::size_t pairs = std::min(lists.items.size(), lists.colors.size());
    // Maps each colour to the 0-based indices of its pairs. The map's order makes the problems
    // come out by ascending colour, whatever the order of the lines.
    std::map<std::int32_t, std::vector<std::size_t>> linesOf;
    for (std::size_t i = 0; i < pairs; ++i) {
        // An empty line leaves the slot at 0 in a fresh run.
        const std::optional<std::int32_t> color = lists.colors[i].empty()
                                                      ? std::optional<std::int32_t>(0)
                                                      : Convert(lists.colors[i]).value;
        // Colours that did not convert or that no pixel can have are left out, as CheckLines has
        // reported them and they cannot compete for a pixel.
        if (color && image::IsPixelColor(*color)) {
            linesOf[*color].push_back(i);
        }
    }
    for (const auto& [color, indices] : linesOf) {
        if (indices.size() < 2) {
            continue;
        }
        // Joins the line numbers as a sentence would: indices 0 and 3 give "1 and 4"; indices 0, 3
        // and 6 give "1, 4 and 7".
        std::string where;
        for (std::size_t n = 0; n < indices.size(); ++n) {
            where += (n == 0                    ? ""
                      : n + 1 == indices.size() ? " and "
                                                : ", ") +
                     std::to_string(indices[n] + 1);
        }
        // The indices were added in ascending order, so the last is the highest, which is the pair
        // that decides.
        const std::size_t winner = indices.back();
        problems.push_back({paths.colors, 0,
                            "colour " + std::to_string(color) + " is on lines " + where +
                                "; the pair on line " + std::to_string(winner + 1) + " wins (" +
                                ItemText(lists.items[winner]) + ")"});
    }
}

std::string LineCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}

} // namespace

// Compares raw bytes, as the line has not been decoded. Both byte orders of the UTF-16 mark are
// recognised; without a mark the result is empty.
std::optional<std::string> ByteOrderMarkText(const std::string& firstLine) {
    if (firstLine.starts_with("\xEF\xBB\xBF")) {
        return "the file starts with a UTF-8 byte-order mark, which makes the first line no "
               "number; save the file without it";
    }
    if (firstLine.starts_with("\xFF\xFE") || firstLine.starts_with("\xFE\xFF")) {
        return "the file starts with a UTF-16 byte-order mark; list files hold one byte a "
               "character, so save it as plain text";
    }
    return std::nullopt;
}

std::vector<ListProblem> CheckLists(const lists::ListPair& lists, const ListPaths& paths,
                                    const lists::Lines& names) {
    std::vector<ListProblem> problems;
    const std::size_t items = lists.items.size();
    const std::size_t colors = lists.colors.size();
    // The item count is what is held against the capacity, since surplus colour lines are ignored
    // and add no pairs.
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
        // The file is left empty because the mismatch belongs to both lists; the text names them
        // instead.
        problems.push_back({{},
                            0,
                            paths.items + " has " + LineCount(items) + " and " + paths.colors +
                                " has " + std::to_string(colors) + ": " + consequence});
    }
    CheckByteOrderMark(lists.items, paths.items, problems);
    CheckLines(lists.items, paths.items, false, problems);
    CheckByteOrderMark(lists.colors, paths.colors, problems);
    CheckLines(lists.colors, paths.colors, true, problems);
    CheckDuplicates(lists, paths, problems);
    // Fewer names than items is no problem, as a pair may go without a name.
    if (names.size() > items) {
        problems.push_back({paths.names(), 0,
                            LineCount(names.size()) + " for the " + LineCount(items) + " of " +
                                paths.items + ": the names after line " + std::to_string(items) +
                                " name no pair"});
    }
    return problems;
}

std::vector<ListProblem> CheckByteZeros(const ListPaths& paths) {
    std::vector<ListProblem> problems;
    for (const std::string& file : {paths.items, paths.colors, paths.names()}) {
        CheckByteZero(file, problems);
    }
    return problems;
}

} // namespace cli
