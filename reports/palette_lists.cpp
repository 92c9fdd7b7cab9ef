/*
 * Turns palette entries into item, colour and name lists, and a built table back into palette
 * entries or the bytes of a palette file. The link between the two directions is the entry name:
 * it starts with the item number, may go on with the pair's name, and on export ends with the
 * pair's number, which the import strips again. Entries without an item number are numbered in
 * order when the caller gives a first item and refused otherwise. The import builds its three
 * lists in step, so index k means the same entry in each.
 */
#include "reports/palette_lists.h"

#include "image/rgb_text.h"
#include "lists/name_list.h"
#include "reports/adobe_color_table.h"
#include "util/integer_text.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>

namespace cli {

namespace {

// The first word of `name` when it is a decimal integer, such as 4608 in "4608 (pair 1)".
std::optional<std::int32_t> ItemNumber(std::string_view name) {
    const std::size_t start = name.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    name.remove_prefix(start);
    const std::string_view word = name.substr(0, name.find_first_of(" \t"));
    // The minus sign is set aside for the digit test only; the conversion below gets the whole
    // word. So "-12 wall" gives -12, while "-", "+5" and "$10" are no item numbers.
    const std::string_view digits = word.starts_with('-') ? word.substr(1) : word;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    try {
        return util::StrToInt(word);
    } catch (const std::runtime_error&) {
        return std::nullopt; // beyond the 32-bit range
    }
}

constexpr std::string_view Blanks = " \t";

// `name` without the "(pair <k>)" that an exported palette ends an entry's name with.
std::string_view WithoutPairNumber(std::string_view name) {
    constexpr std::string_view Opening = "(pair ";
    // The last match is taken, so a name that itself contains "(pair " loses just the ending. A
    // blank must stand before it unless it starts the name: "wall(pair 2)" stays whole.
    const std::size_t open = name.rfind(Opening);
    if (open == std::string_view::npos || !name.ends_with(')') ||
        (open > 0 && Blanks.find(name[open - 1]) == std::string_view::npos)) {
        return name;
    }
    const std::size_t first = open + Opening.size();
    // What lies between the opening and the closing bracket. In "wall (pair 12)" the opening is at
    // 5 and the number starts at 11; 14 - 1 - 11 leaves the two characters "12".
    const std::string_view number = name.substr(first, name.size() - 1 - first);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) {
        return name;
    }
    return util::Trim(name.substr(0, open));
}

// The pair's name in an entry's name: what follows the item number (all of it when `numbered` is
// false), without surrounding blanks and the pair number of an export. A line break inside would
// split the name list's line, so it reads as a blank.
std::string PairNameOf(std::string_view entryName, bool numbered) {
    std::string_view name = util::Trim(entryName);
    if (numbered) {
        // An entry name that is just the number has no blank after it and so gives an empty pair
        // name.
        const std::size_t end = name.find_first_of(Blanks);
        name = util::Trim(end == std::string_view::npos ? std::string_view() : name.substr(end));
    }
    std::string kept(WithoutPairNumber(name));
    for (char& c : kept) {
        c = c == '\r' || c == '\n' ? ' ' : c;
    }
    return kept;
}

std::string Where(const std::string& file, const PaletteEntry& entry) {
    return file + ":" + std::to_string(entry.line) + ": ";
}

} // namespace

PaletteLists ListsFromPalette(const std::vector<PaletteEntry>& entries, const std::string& file,
                              std::optional<std::int32_t> firstItem) {
    if (entries.empty()) {
        throw std::runtime_error(file + ": the palette holds no colours");
    }
    if (entries.size() > static_cast<std::size_t>(mapgen::ColorItemTable::Capacity)) {
        throw std::runtime_error(file + ": " + std::to_string(entries.size()) +
                                 " colours, but the table holds at most " +
                                 std::to_string(mapgen::ColorItemTable::Capacity) + " pairs");
    }
    // The item numbers are read in a pass of their own, so that the error for the first entry
    // without one can already tell how many lack one.
    std::vector<std::optional<std::int32_t>> numbers;
    std::size_t unnumbered = 0;
    for (const PaletteEntry& entry : entries) {
        numbers.push_back(ItemNumber(entry.name));
        unnumbered += numbers.back() ? 0 : 1;
    }
    PaletteLists made;
    std::map<image::ColorValue, std::pair<std::int32_t, std::int64_t>> itemOf; // item, line
    // 64 bits wide, so that counting on from 2147483647 gives a value that can be tested and
    // reported instead of overflowing.
    std::int64_t next = firstItem.value_or(0);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const PaletteEntry& entry = entries[k];
        if (!numbers[k] && !firstItem) {
            throw UnnumberedPaletteEntry(Where(file, entry) + "the colour name '" + entry.name +
                                         "' does not start with an item number (" +
                                         std::to_string(unnumbered) + " of " +
                                         std::to_string(entries.size()) + " entries have none)");
        }
        if (!numbers[k] && next > INT32_MAX) {
            throw std::runtime_error(Where(file, entry) +
                                     "numbered in order, this entry would be "
                                     "item " +
                                     std::to_string(next) + ", past 2147483647");
        }
        // Entries with their own number do not advance the count: with first item 100, the names
        // "7 a", "b" and "c" give items 7, 100 and 101. The test above makes the cast to 32 bits
        // exact.
        const std::int32_t item = numbers[k] ? *numbers[k] : static_cast<std::int32_t>(next++);
        // emplace leaves the first entry of a colour in place, so a later conflict can name the
        // line that claimed it. The same colour with the same item again is accepted and becomes
        // another pair.
        const auto [at, added] = itemOf.emplace(entry.color, std::pair(item, entry.line));
        if (!added && at->second.first != item) {
            throw std::runtime_error(Where(file, entry) + "colour " + image::RgbText(entry.color) +
                                     " stands for item " + std::to_string(item) +
                                     " here and for item " + std::to_string(at->second.first) +
                                     " on line " + std::to_string(at->second.second));
        }
        made.lists.items.push_back(std::to_string(item));
        made.lists.colors.push_back(std::to_string(entry.color));
        made.names.push_back(PairNameOf(entry.name, numbers[k].has_value()));
    }
    // When no entry carries a usable name, the list is emptied rather than kept as lines that name
    // nothing.
    if (std::none_of(made.names.begin(), made.names.end(), lists::IsName)) {
        made.names.clear();
    }
    // Above 0 only when a first item was given, since without one an unnumbered entry has already
    // thrown.
    made.numbered = unnumbered;
    return made;
}

std::vector<PaletteEntry> PaletteOfTable(const mapgen::ColorItemTable& table,
                                         const std::string& colorFile, const lists::Lines& names) {
    std::vector<PaletteEntry> entries;
    for (int k = 0; k < table.pairCount(); ++k) {
        // The table can hold colours that no pixel has, and a palette line has three channels of
        // one byte. Pair k comes from line k + 1 of the colour file, which the message names.
        if (!image::IsPixelColor(table.color(k))) {
            throw std::runtime_error(colorFile + ":" + std::to_string(k + 1) + ": colour " +
                                     std::to_string(table.color(k)) +
                                     " lies outside 0 to 16777215; a palette cannot hold it");
        }
        std::string name = std::to_string(table.item(k));
        if (const std::string_view pairName =
                util::Trim(lists::PairName(names, static_cast<std::size_t>(k)));
            !pairName.empty()) {
            name += ' ';
            name += pairName;
        }
        // Item 4608 named "wall" at k = 0 becomes "4608 wall (pair 1)", from which
        // ListsFromPalette gets item 4608 and the name "wall" again. The entry's line stays 0, as
        // it comes from no file.
        entries.push_back({table.color(k), name + " (pair " + std::to_string(k + 1) + ")"});
    }
    return entries;
}

std::string PaletteFileBytes(PaletteKind kind, const std::vector<PaletteEntry>& entries,
                             std::string_view name) {
    if (kind == PaletteKind::Gimp) {
        return GimpPaletteText(name, entries);
    }
    // Refused rather than cut short, so no pair is lost without notice.
    if (entries.size() > AdobeColorTableCapacity) {
        throw std::runtime_error("An Adobe colour table holds at most 256 colours; the lists "
                                 "have " +
                                 std::to_string(entries.size()) + " pairs");
    }
    // Just the colours go into an Adobe colour table; the entry names, and the item numbers in
    // them, are left out.
    std::vector<image::ColorValue> colors;
    for (const PaletteEntry& entry : entries) {
        colors.push_back(entry.color);
    }
    return AdobeColorTableBytes(colors);
}

} // namespace cli
