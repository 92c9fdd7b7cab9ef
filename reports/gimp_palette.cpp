/*
 * Writes palette entries as GIMP palette text and reads them back. Text in memory and files go
 * through the same reader: feed hands bytes to the line splitter, which passes each ended line to
 * take, and finish hands over a last unended line and gives up the entries. One running line count
 * numbers both the entries and the error messages. finish moves the entries out, so it must be the
 * last call on a reader.
 */
#include "reports/gimp_palette.h"

#include "lists/line_splitter.h"
#include "mapgen/color_item_table.h"
#include "util/file_io.h"
#include "util/integer_text.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace cli {

namespace {

constexpr std::string_view Magic = "GIMP Palette";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The next number of 0 to 255 at the start of `rest` after blanks, which it then leaves.
bool TakeChannel(std::string_view& rest, int& value) {
    while (!rest.empty() && IsBlank(rest.front())) {
        rest.remove_prefix(1);
    }
    // from_chars skips no blanks and accepts a minus sign, hence the loop before it and the test
    // for negative values after it. A number too large for an int comes back as an error.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end == rest.data() || value < 0 || value > 255) {
        return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    // The number must end at a blank or at the end of the line: from_chars reads 12 from "12a",
    // and this refuses it.
    return rest.empty() || IsBlank(rest.front());
}

constexpr std::size_t PieceBytes = 1 << 16;

// Takes a palette's bytes piece by piece and checks each line as it ends, holding only the
// entries: a palette costs its colours, not its lines.
class GimpPaletteReader {
public:
    explicit GimpPaletteReader(const std::string& file) : m_file(file) {}

    void feed(std::string_view piece) {
        m_splitter.feed(piece, [this](std::string_view line) { take(line); });
        // The lines ended before the zero byte are counted already, so the byte lies in the line
        // after them.
        if (m_splitter.stoppedAtNul()) {
            fail(m_lineCount + 1, "a byte 0, which no palette holds");
        }
    }

    std::vector<PaletteEntry> finish() {
        m_splitter.finish([this](std::string_view line) { take(line); });
        // Without a single line, take has had no chance to check the header, so empty input is
        // refused here.
        if (m_lineCount == 0) {
            fail(1, "a GIMP palette starts with \"GIMP Palette\"");
        }
        return std::move(m_entries);
    }

private:
    [[noreturn]] void fail(std::int64_t line, const std::string& what) const {
        throw std::runtime_error(m_file + ":" + std::to_string(line) + ": " + what);
    }

    void take(std::string_view text) {
        const std::int64_t number = ++m_lineCount;
        const std::string_view line = util::Trim(text);
        if (number == 1) {
            if (line != Magic) {
                fail(1, "a GIMP palette starts with \"GIMP Palette\"");
            }
            return;
        }
        // These lines are skipped wherever they stand, but they have been counted, so later
        // entries keep their line numbers in the file.
        if (line.empty() || line.starts_with('#') || line.starts_with("Name:") ||
            line.starts_with("Columns:")) {
            return;
        }
        std::string_view rest = line;
        int red = 0;
        int green = 0;
        int blue = 0;
        // Each call takes its number off the front of `rest`, so the order of the calls decides
        // which channel a number becomes; what is left is the name.
        if (!TakeChannel(rest, red) || !TakeChannel(rest, green) || !TakeChannel(rest, blue)) {
            fail(number,
                 "'" + std::string(line) + "' is no colour: three numbers of 0 to 255 and a name");
        }
        // Tested before the entry is added, so a palette that is too long fails at its first
        // colour past the limit and no more entries are kept.
        if (m_entries.size() == static_cast<std::size_t>(mapgen::ColorItemTable::Capacity)) {
            const std::string capacity = std::to_string(mapgen::ColorItemTable::Capacity);
            fail(number, "more than " + capacity + " colours, but the table holds at most " +
                             capacity + " pairs");
        }
        m_entries.push_back(
            {image::MakeColorValue(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                   static_cast<std::uint8_t>(blue)),
             std::string(util::Trim(rest)), number});
    }

    std::string m_file;
    lists::LineSplitter m_splitter;
    std::int64_t m_lineCount = 0;
    std::vector<PaletteEntry> m_entries;
};

} // namespace

std::string GimpPaletteText(std::string_view paletteName,
                            const std::vector<PaletteEntry>& entries) {
    std::string text =
        std::string(Magic) + "\nName: " + std::string(paletteName) + "\nColumns: 0\n#\n";
    for (const PaletteEntry& entry : entries) {
        char rgb[16];
        // Red is the low byte of a colour value, so 255 is written as "255   0   0" and 16711680
        // as "  0   0 255".
        std::snprintf(rgb, sizeof rgb, "%3d %3d %3d\t", entry.color & 0xFF,
                      (entry.color >> 8) & 0xFF, (entry.color >> 16) & 0xFF);
        text += rgb + entry.name + "\n";
    }
    return text;
}

std::vector<PaletteEntry> ParseGimpPalette(std::string_view text, const std::string& file) {
    GimpPaletteReader reader(file);
    reader.feed(text);
    return reader.finish();
}

std::vector<PaletteEntry> ReadGimpPaletteFile(const std::string& path) {
    const util::FileDescriptor fd = util::OpenForReading(path);
    GimpPaletteReader reader(path);
    std::vector<char> piece(PieceBytes);
    while (const std::size_t got = util::ReadNext(fd, piece.data(), piece.size(), path)) {
        reader.feed(std::string_view(piece.data(), got));
    }
    return reader.finish();
}

} // namespace cli
