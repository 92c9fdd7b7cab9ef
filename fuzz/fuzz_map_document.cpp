// The map document must answer exactly as the whole text held in a plain line store: the input
// drives a few document operations (whole text, one line, tiles of a small picture after a text)
// on both, then every line, offset and a few ranges are compared.
#include "mapgen/map_document.h"
#include "tests/support/item_for_color.h"
#include "util/line_store.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Reads the input a piece at a time; past its end it gives zeros.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool done() const { return m_at >= m_size; }
    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // The first byte modulo 24 asks for 0 to 23 characters, so 50 asks for 2. They are taken raw
    // and may include line breaks and zero bytes.
    std::string text() {
        const std::size_t length =
            std::min<std::size_t>(byte() % 24, m_size - std::min(m_at, m_size));
        std::string piece(reinterpret_cast<const char*>(m_data) + std::min(m_at, m_size), length);
        m_at += length;
        return piece;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Aborts instead of using assert, so that the checks also hold in builds that define NDEBUG.
void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    mapgen::ColorItemTable table;
    table.setPairCount(4);
    for (int i = 0; i < 4; ++i) {
        // The byte is read as signed, so 0xFF gives item -1000 and the items span -128000 to
        // 127000.
        table.setItem(i, static_cast<std::int8_t>(input.byte()) * 1000);
        // Four pairs share the colours 0 to 3, so duplicate colours are common.
        table.setColor(i, input.byte() % 4);
    }
    mapgen::MapDocument document;
    util::LineStore reference;
    // At most eight operations run, fewer when the input is used up; the checks below then draw
    // zeros.
    for (int step = 0; step < 8 && !input.done(); ++step) {
        switch (input.byte() % 3) {
        case 0: {
            const std::string text = input.text();
            document.setText(text);
            reference.setText(text);
            break;
        }
        case 1: {
            const std::string line = input.text();
            document.appendLine(line);
            reference.appendLine(line);
            break;
        }
        default: {
            // Width is 0 to 12 and height 0 to 6. A zero in either makes the picture empty and
            // leaves `tiles` empty too.
            const int width = input.byte() % 13;
            const int height = input.byte() % 7;
            image::Bitmap picture(width, height);
            std::string tiles;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // Colour 4 is in no pair of the table, so pictures can also hold pixels
                    // without a tile.
                    const image::ColorValue color = input.byte() % 5;
                    picture.setPixel(x, y, color);
                    if (const auto item = testsupport::ItemForColor(table, color)) {
                        // The expected line is spelled out by hand, row by row, with both
                        // coordinates moved by 20: pixel (3, 1) gives x="23" y="21".
                        tiles += "<tile x=\"" + std::to_string(x + 20) + "\" y=\"" +
                                 std::to_string(y + 20) + "\" z=\"7\" ground=\"" +
                                 std::to_string(*item) + "\"/>\r\n";
                    }
                }
            }
            // The added break makes the first tile start on a line of its own.
            const std::string text = document.text() + "\r\n";
            // The document gets the tiles as a segment made from the picture and table, the
            // reference as plain text; both must read the same.
            document.setTextWithTiles(text, std::make_shared<mapgen::TileSegment>(picture, table));
            reference.setText(text + tiles);
            break;
        }
        }
    }

    Check(document.text() == reference.joined());
    Check(document.lineCount() == reference.lineCount());
    // The document may overstate its longest line but must not understate it.
    Check(document.longestLine() >= reference.longestLine());
    for (std::size_t i = 0; i < reference.lineCount(); ++i) {
        Check(document.line(i) == reference.line(i));
        Check(document.lineStart(i) == reference.lineStart(i));
    }
    const std::uint64_t end = reference.joined().size();
    // Runs to one past the end of the text, so an offset outside it is compared as well.
    for (std::uint64_t offset = 0; offset <= end + 1; ++offset) {
        Check(document.lineAt(offset) == reference.lineAt(offset));
    }
    // Both bounds lie in 0 to end + 1 and are not sorted, so reversed ranges are tried too.
    const std::uint64_t from = input.byte() % (end + 2);
    const std::uint64_t to = input.byte() % (end + 2);
    Check(document.textBetween(from, to) == reference.textBetween(from, to));
    const util::LinePosition a{input.byte() % 8u, input.byte() % 40u};
    const util::LinePosition b{input.byte() % 8u, input.byte() % 40u};
    Check(document.textBetween(a, b) == reference.textBetween(a, b));
    return 0;
}
