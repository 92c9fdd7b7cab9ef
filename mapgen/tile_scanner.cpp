/*
 * Formats picture rows as tile lines in one buffer and hands it to a sink whenever the next line
 * might not fit. Line ends are made once, in the constructor, for each lookup answer and each
 * variant, so that the pixel loop mostly copies ready parts of fixed size. The public scanRows
 * checks the rows and counts the pixels, then picks one of four compiled forms of the loop.
 * Counters and the last colour carry over from call to call, and the totals per item are worked
 * out from them on request.
 */
#include "mapgen/tile_scanner.h"

#include "mapgen/tile_line.h"
#include "util/line_break.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace mapgen {

namespace {

// A row's part, padded so that it can be copied with a fixed size.
constexpr std::size_t RowPartSize = 16;
// `" y="` takes 5 bytes and the digits at most 10, so a row's part has at most 15 of the 16.
static_assert(TileLine::MaxRowPartLength <= RowPartSize);

// A line's end, its item's part and CR LF, padded in the same way.
constexpr std::size_t LineEndSize = 48;
// At most 17 bytes up to the item, 11 for its number, 3 for the closing and 2 for CR LF: 33 of the
// 48.
static_assert(TileLine::MaxItemPartLength + util::LineBreak.size() <= LineEndSize);

// Room needed for one line including the bytes the fixed-size copies write past its end.
constexpr std::size_t LineRoom = TileLine::MaxColumnPartLength + RowPartSize + LineEndSize;

} // namespace

TileScanner::LineEnd TileScanner::lineEndOf(std::int32_t item, std::int32_t choice) const {
    // Zeroed, so that without a choice `variantTotal` stays 0, which the scan takes to mean a
    // fixed end.
    LineEnd end{};
    char* p = m_line.writeItemPart(end.text, item);
    p = std::copy(util::LineBreak.begin(), util::LineBreak.end(), p);
    end.length = static_cast<std::uint32_t>(p - end.text);
    end.choice = choice;
    if (choice >= 0) {
        end.variantTotal = m_variants.total(choice);
        end.firstRoll = m_variants.firstRoll(choice);
    }
    return end;
}

// Members are initialised in the order the header declares them, and this relies on it: m_variants
// is built from m_lookup, and m_buffer is sized by m_pieceBytes.
TileScanner::TileScanner(const ColorItemTable& table, TransparentMode transparent,
                         std::size_t pieceBytes, const MapPlacement& placement,
                         std::uint64_t variantSeed)
    : m_lookup(table), m_line(placement), m_transparent(transparent),
      m_variants(m_lookup, table, {.floor = placement.floor, .seed = variantSeed}),
      m_entryTiles(static_cast<std::size_t>(m_lookup.answerCount())),
      m_variantTiles(m_variants.variantCount()), m_pieceBytes(std::max(pieceBytes, LineRoom)),
      // Left unset, as lines are formatted over it.
      m_buffer(new char[m_pieceBytes]) {
    // The scan copies LineEndSize bytes from `text`, so the header's array must have exactly that
    // size.
    static_assert(sizeof(LineEnd::text) == LineEndSize);
    // An entry with variants gets a text too, but the scan uses only its choice fields and takes
    // the text from m_variantEnds.
    for (int entry = 0; entry < m_lookup.answerCount(); ++entry) {
        m_lineEnds.push_back(lineEndOf(m_lookup.entryItem(entry), m_variants.choiceOf(entry)));
    }
    for (std::size_t variant = 0; variant < m_variants.variantCount(); ++variant) {
        m_variantEnds.push_back(lineEndOf(m_variants.variantItem(variant), -1));
    }
    m_lastColor = m_lookup.walkStart();
}

void TileScanner::scanRows(const image::Bitmap& bitmap, int firstRow, int endRow,
                           std::string& out) {
    scanRows(bitmap, firstRow, endRow, [&out](std::string_view piece) { out.append(piece); });
}

void TileScanner::scanRows(const image::Bitmap& bitmap, int firstRow, int endRow,
                           const TextSink& sink) {
    // Checked before any counter changes, so a refused call leaves the totals as they were.
    if (firstRow < 0 || endRow < firstRow || endRow > bitmap.height()) {
        throw std::out_of_range("Rows " + std::to_string(firstRow) + " to " +
                                std::to_string(endRow) + " lie outside a picture of " +
                                std::to_string(bitmap.height()) + " rows");
    }
    // Multiplied in 64 bits: 65536 rows of 65536 pixels are already 4294967296, one more than 32
    // bits hold.
    m_pixelCount +=
        static_cast<std::uint64_t>(endRow - firstRow) * static_cast<std::uint64_t>(bitmap.width());
    // Skipped pixels must be counted even when the table yields nothing, so this mode scans in any
    // case. Otherwise an empty table can give neither lines nor counts, and the walk is left out.
    if (m_transparent == TransparentMode::Skip) {
        scanCheckedRows<true>(bitmap, firstRow, endRow, sink);
    } else if (!m_lineEnds.empty()) {
        scanCheckedRows<false>(bitmap, firstRow, endRow, sink);
    }
}

bool TileScanner::makeColumnParts(int width) {
    if (m_columnParts.size() == static_cast<std::size_t>(width)) {
        return true;
    }
    m_columnParts.clear();
    // Added in 64 bits, so that an origin plus column beyond 32 bits is noticed instead of
    // wrapping. The 9 bytes of `<tile x="` leave 6 digits in a ColumnPart: with origin 999990 a
    // width of 10 ends at 999999 and fits, while a width of 11 reaches 1000000 and does not.
    const std::uint64_t lastColumn = static_cast<std::uint64_t>(m_line.originX()) +
                                     static_cast<std::uint64_t>(std::max(width, 1) - 1);
    // The last column's part is the longest.
    if (lastColumn > UINT32_MAX || m_line.columnPartLength(static_cast<std::uint32_t>(
                                       std::max(width, 1) - 1)) > sizeof(ColumnPart::text)) {
        return false;
    }
    m_columnParts.resize(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        // Written to a larger scratch array first, because writeColumnPart copies 16 bytes at once
        // and would run over the 15 of `text` into `length`.
        char text[TileLine::MaxColumnPartLength + 16];
        const char* end = m_line.writeColumnPart(text, static_cast<std::uint32_t>(x));
        ColumnPart& part = m_columnParts[static_cast<std::size_t>(x)];
        part.length = static_cast<std::uint8_t>(end - text);
        std::memcpy(part.text, text, part.length);
    }
    return true;
}

template <bool SkipTransparent>
void TileScanner::scanCheckedRows(const image::Bitmap& bitmap, int firstRow, int endRow,
                                  const TextSink& sink) {
    // Decided once per call, so that the pixel loop has no test for it.
    if (makeColumnParts(bitmap.width())) {
        scanCheckedRows<SkipTransparent, true>(bitmap, firstRow, endRow, sink);
    } else {
        scanCheckedRows<SkipTransparent, false>(bitmap, firstRow, endRow, sink);
    }
}

template <bool SkipTransparent, bool MadeColumns>
void TileScanner::scanCheckedRows(const image::Bitmap& bitmap, int firstRow, int endRow,
                                  const TextSink& sink) {
    const int width = bitmap.width();
    const ColumnPart* columnParts = m_columnParts.data();
    const TileLine line = m_line;

    char* const begin = m_buffer.get();
    // A line begun at or before this point has LineRoom bytes left, padding included. With
    // 65536-byte pieces and a LineRoom of 83 that is offset 65453. At the smallest piece size it
    // equals `begin`, and each piece is a single line.
    char* const flushAfter = begin + (m_pieceBytes - LineRoom);
    char* w = begin;
    LastColor last = m_lastColor;
    std::uint64_t tiles = 0;
    std::uint64_t skipped = 0;
    // Kept apart from the members, which the text written through `w` might alias.
    const std::uint64_t runKey = m_variants.runKey();
    const std::uint32_t* const rolls = m_variants.rolls();
    const LineEnd* const variantEnds = m_variantEnds.data();
    std::uint64_t* const variantTiles = m_variantTiles.data();
    for (int y = firstRow; y < endRow; ++y) {
        std::array<char, RowPartSize> rowPart{};
        const auto rowPartLength = static_cast<std::size_t>(
            line.writeRowPart(rowPart.data(), static_cast<std::uint32_t>(y)) - rowPart.data());

        const std::uint32_t* pixels = bitmap.row(y);
        for (int x = 0; x < width; ++x) {
            if constexpr (SkipTransparent) {
                // Tested before the lookup, so a skipped pixel leaves `last` untouched.
                if (image::Bitmap::IsTransparent(pixels[x])) {
                    ++skipped;
                    continue;
                }
            }
            const int entry = m_lookup.entryOfPixel(pixels[x], last);
            // Not counted here: unmatchedCount() gets these pixels by subtraction.
            if (entry < 0) {
                continue;
            }
            // Tested between lines, so a piece holds whole lines only. The buffer is reused at
            // once, which is why a piece is valid only during the call.
            if (w > flushAfter) {
                sink(std::string_view(begin, static_cast<std::size_t>(w - begin)));
                w = begin;
            }
            if constexpr (MadeColumns) {
                const ColumnPart& column = columnParts[x];
                // Copies all 16 bytes, the length byte among them. `w` advances by the real length
                // only, so the row's part then covers whatever followed the text.
                std::memcpy(w, column.text, sizeof(ColumnPart));
                w += column.length;
            } else {
                w = line.writeColumnPart(w, static_cast<std::uint32_t>(x));
            }
            std::memcpy(w, rowPart.data(), RowPartSize);
            w += rowPartLength;
            const LineEnd* end = &m_lineEnds[static_cast<std::size_t>(entry)];
            if (end->variantTotal != 0) [[unlikely]] {
                // Hashes the picture's column and row, not map coordinates or scan order, so
                // scanning in other portions picks the same variants.
                const std::uint64_t roll = VariantItems::Scaled(
                    PlaceHash(runKey, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)),
                    end->variantTotal);
                // A choice with a roll table is answered by one array read; NoRolls marks one that
                // has to be asked through variantOfRoll.
                const std::size_t variant = end->firstRoll != VariantItems::NoRolls
                                                ? rolls[end->firstRoll + roll]
                                                : m_variants.variantOfRoll(end->choice, roll);
                ++variantTiles[variant];
                end = &variantEnds[variant];
            }
            // Counted for entries with variants as well, since nearestTileCount() sums by entry.
            ++m_entryTiles[static_cast<std::size_t>(entry)];
            std::memcpy(w, end->text, LineEndSize);
            w += end->length;
            ++tiles;
        }
    }
    // Nothing stays in the buffer between calls, and a scan without lines does not call the sink
    // here.
    if (w != begin) {
        sink(std::string_view(begin, static_cast<std::size_t>(w - begin)));
    }
    m_lastColor = last;
    m_tileCount += tiles;
    m_skippedCount += skipped;
}

// Entries that yield the same item are summed: 3 and 4 tiles of two colours give 7. The `+=` also
// creates the key of an item without tiles, at 0. Entries with variants are left out of the first
// loop, as their tiles are counted again by variant in the second.
std::map<std::int32_t, std::uint64_t> TileScanner::tilesPerItem() const {
    std::map<std::int32_t, std::uint64_t> result;
    for (int entry = 0; entry < m_lookup.answerCount(); ++entry) {
        if (m_variants.choiceOf(entry) < 0) {
            result[m_lookup.entryItem(entry)] += m_entryTiles[static_cast<std::size_t>(entry)];
        }
    }
    for (std::size_t variant = 0; variant < m_variants.variantCount(); ++variant) {
        result[m_variants.variantItem(variant)] += m_variantTiles[variant];
    }
    return result;
}

std::uint64_t TileScanner::nearestTileCount() const {
    std::uint64_t tiles = 0;
    // Answers from entryCount() on are the nearest matches: with 5 entries and 8 answers, those
    // numbered 5, 6 and 7.
    for (int entry = m_lookup.entryCount(); entry < m_lookup.answerCount(); ++entry) {
        tiles += m_entryTiles[static_cast<std::size_t>(entry)];
    }
    return tiles;
}

} // namespace mapgen
