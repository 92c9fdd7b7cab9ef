/*
 * Answers questions about the tile text by line number or byte offset without storing the lines.
 * indexRow adds up tiles and bytes row by row; tileOfLine and lineAt search these sums for the
 * row, and decodedRun then walks that row again for the tiles around the target. The run it found
 * stays in m_row, so that nearby questions need no new walk. The const methods change the index,
 * m_row and m_line without a lock, so calls from several threads must be kept apart by the caller.
 */
#include "mapgen/tile_segment.h"

#include "mapgen/tile_band_writer.h"
#include "mapgen/tile_line.h"

#include <algorithm>

namespace mapgen {

namespace {

constexpr std::uint64_t LineBreakLength = util::LineBreak.size();

// The last column or row of a picture `size` pixels wide or high, whose part is the longest.
std::uint32_t LastPosition(int size) {
    // A size of 0 gives position 0 instead of wrapping to 4294967295.
    return static_cast<std::uint32_t>(std::max(size, 1) - 1);
}

} // namespace

// The lookup and the variants are built from the segment's own copy of the table, not from the
// argument, so m_table must stay declared before them.
TileSegment::TileSegment(image::Bitmap picture, const ColorItemTable& table,
                         TransparentMode transparent, const MapPlacement& placement,
                         std::uint64_t variantSeed)
    : m_picture(std::move(picture)), m_table(table), m_lookup(m_table), m_transparent(transparent),
      m_skipTransparent(transparent == TransparentMode::Skip), m_placement(placement),
      m_variantSeed(variantSeed), m_tileLine(placement),
      m_variants(m_lookup, m_table, {.floor = placement.floor, .seed = variantSeed}) {
    std::size_t longestItem = 0;
    for (int entry = 0; entry < m_lookup.answerCount(); ++entry) {
        m_itemParts.push_back(m_tileLine.itemPart(m_lookup.entryItem(entry)));
        longestItem = std::max(longestItem, m_itemParts.back().size());
    }
    for (std::size_t variant = 0; variant < m_variants.variantCount(); ++variant) {
        m_variantParts.push_back(m_tileLine.itemPart(m_variants.variantItem(variant)));
        longestItem = std::max(longestItem, m_variantParts.back().size());
    }
    // An upper bound: the longest column, row and item parts need not meet in one line.
    m_longestLine = m_tileLine.columnPartLength(LastPosition(m_picture.width())) +
                    m_tileLine.rowPartLength(LastPosition(m_picture.height())) + longestItem;
    // One more than the rows, for the leading 0 of each index.
    m_tilesBefore.reserve(static_cast<std::size_t>(m_picture.height()) + 1);
    m_bytesBefore.reserve(static_cast<std::size_t>(m_picture.height()) + 1);
    m_lastColor = m_lookup.walkStart();
}

void TileSegment::indexRow() const {
    // Rows can only be indexed in order, as each adds to the sums of the one before.
    const int y = indexedRows();
    const int width = m_picture.width();
    const std::uint32_t* pixels = m_picture.row(y);
    LastColor last = m_lastColor;
    std::uint64_t tiles = 0;
    std::uint64_t bytes = 0;
    // A column's part grows only where its number reaches a power of ten.
    std::uint64_t columnPart = m_tileLine.columnPartLength(0);
    std::uint32_t nextLonger = 10;
    for (int x = 0; x < width; ++x) {
        const auto column = static_cast<std::uint32_t>(x);
        // Far from the origin the threshold catches up one power per column. With origin 5000,
        // columns 0 to 2 each measure anew while it rises from 10 to 10000, and from then on the
        // length is kept until 10000 is reached.
        if (column + m_tileLine.originX() >= nextLonger) {
            columnPart = m_tileLine.columnPartLength(column);
            // Ten times 1000000000 would wrap in 32 bits, so the threshold stops at UINT32_MAX.
            nextLonger = nextLonger > UINT32_MAX / 10 ? UINT32_MAX : nextLonger * 10;
        }
        const int entry = entryOfPixel(pixels[x], last);
        if (entry >= 0) {
            ++tiles;
            bytes += columnPart + itemPartOf(entry, column, y).size();
        }
    }
    // The row's part and CR LF are equally long for all tiles of the row. The segment's last line
    // is counted with a CR LF too, although the joined text has none there.
    bytes += tiles * (m_tileLine.rowPartLength(static_cast<std::uint32_t>(y)) + LineBreakLength);
    m_lastColor = last;
    // Rows with 3, 0 and 2 tiles give 0, 3, 3, 5.
    m_tilesBefore.push_back(m_tilesBefore.back() + tiles);
    m_bytesBefore.push_back(m_bytesBefore.back() + bytes);
}

void TileSegment::completeIndex() const {
    while (indexedRows() < m_picture.height()) {
        indexRow();
    }
}

std::size_t TileSegment::lineCount() const {
    // The count is known only once all rows are indexed, so the first call may walk the whole
    // picture.
    completeIndex();
    return static_cast<std::size_t>(m_tilesBefore.back());
}

// Without the line break, which callers add when they sum up line starts.
std::size_t TileSegment::lengthOf(std::uint32_t column, int y, int entry) const {
    return m_tileLine.columnPartLength(column) +
           m_tileLine.rowPartLength(static_cast<std::uint32_t>(y)) +
           itemPartOf(entry, column, y).size();
}

// `before` must hold up to the target and fail after it, because the walk stops at its first
// false. For tile 70000 of a row with 100000, tiles 0 and 65536 are tried and the run starts at
// 65536, with the target at place 4464. The result refers to m_row and is overwritten by the next
// call.
template <typename Before>
const TileSegment::DecodedRow& TileSegment::decodedRun(int y, Before&& before) const {
    const std::uint32_t* pixels = m_picture.row(y);
    const int width = m_picture.width();
    // First walk: where the run starts. Only every DecodedTiles-th tile may start one, so a row
    // of no more tiles is one run, from its start.
    const auto row = static_cast<std::size_t>(y);
    const bool oneRun = m_tilesBefore[row + 1] - m_tilesBefore[row] <= DecodedTiles;
    std::size_t tile = 0;
    std::uint64_t start = 0;
    int runX = 0;
    std::size_t runTile = 0;
    std::uint64_t runStart = 0;
    // m_lastColor belongs to the index's own walk, which may still have rows to go, so it is not
    // used here.
    LastColor last = m_lookup.walkStart();
    for (int x = 0; x < width && !oneRun; ++x) {
        const int entry = entryOfPixel(pixels[x], last);
        if (entry < 0) {
            continue;
        }
        if (tile % DecodedTiles == 0) {
            if (!before(tile, start)) {
                break;
            }
            runX = x;
            runTile = tile;
            runStart = start;
        }
        ++tile;
        start += lengthOf(static_cast<std::uint32_t>(x), y, entry) + LineBreakLength;
    }
    // Second walk: the run itself.
    m_row.y = -1;
    // While `y` is -1, holds() denies the run being refilled, so one cut short by an exception is
    // not taken for a whole one.
    m_row.first = runTile;
    m_row.columns.clear();
    m_row.entries.clear();
    m_row.starts.clear();
    last = m_lookup.walkStart();
    start = runStart;
    for (int x = runX; x < width && m_row.columns.size() < DecodedTiles; ++x) {
        const int entry = entryOfPixel(pixels[x], last);
        if (entry >= 0) {
            const auto column = static_cast<std::uint32_t>(x);
            m_row.columns.push_back(column);
            m_row.entries.push_back(entry);
            m_row.starts.push_back(start);
            start += lengthOf(column, y, entry) + LineBreakLength;
        }
    }
    m_row.y = y;
    return m_row;
}

// `index` must be below lineCount(); otherwise the search ends past the last row.
TileSegment::TileInRow TileSegment::tileOfLine(std::size_t index) const {
    completeIndex();
    // The last row whose first tile is at or before `index`: rows without tiles are skipped.
    const auto after = std::upper_bound(m_tilesBefore.begin(), m_tilesBefore.end(),
                                        static_cast<std::uint64_t>(index));
    // With sums 0, 3, 3, 5, index 3 finds the 5 at position 3 and so row 2, passing over the empty
    // row 1.
    const int y = static_cast<int>(after - m_tilesBefore.begin()) - 1;
    const std::size_t inRow =
        index - static_cast<std::size_t>(m_tilesBefore[static_cast<std::size_t>(y)]);
    const DecodedRow& row =
        m_row.holds(y, inRow)
            ? m_row
            : decodedRun(y, [inRow](std::size_t tile, std::uint64_t) { return tile <= inRow; });
    return {row, inRow - row.first};
}

std::string_view TileSegment::line(std::size_t index) const {
    const auto [row, inRow] = tileOfLine(index);
    // The view returned points into m_line, so the next call of line() invalidates it.
    m_line = m_tileLine.text(row.columns[inRow], static_cast<std::uint32_t>(row.y),
                             itemPartOf(row.entries[inRow], row.columns[inRow], row.y));
    return m_line;
}

std::size_t TileSegment::lineLength(std::size_t index) const {
    const auto [row, inRow] = tileOfLine(index);
    return lengthOf(row.columns[inRow], row.y, row.entries[inRow]);
}

std::uint64_t TileSegment::lineStart(std::size_t index) const {
    const auto [row, inRow] = tileOfLine(index);
    // Both parts count from a line's first byte with all earlier line breaks included, so their
    // sum is the offset in the joined text.
    return m_bytesBefore[static_cast<std::size_t>(row.y)] + row.starts[inRow];
}

// An offset on a line's CR LF belongs to that line, and one past the end to the last line. Without
// lines the answer is 0.
std::size_t TileSegment::lineAt(std::uint64_t offset) const {
    const std::size_t count = lineCount();
    if (count == 0) {
        return 0;
    }
    if (offset >= m_bytesBefore.back()) {
        return count - 1;
    }
    // The offset is below the total here, so the row found exists and has tiles.
    const auto after = std::upper_bound(m_bytesBefore.begin(), m_bytesBefore.end(), offset);
    const int y = static_cast<int>(after - m_bytesBefore.begin()) - 1;
    const std::uint64_t inRow = offset - m_bytesBefore[static_cast<std::size_t>(y)];
    // The held run answers when the offset lies within its lines, their line breaks included.
    const bool held = m_row.y == y && !m_row.starts.empty() && m_row.starts.front() <= inRow &&
                      inRow < m_row.starts.back() +
                                  lengthOf(m_row.columns.back(), y, m_row.entries.back()) +
                                  LineBreakLength;
    const DecodedRow& row =
        held ? m_row
             : decodedRun(y, [inRow](std::size_t, std::uint64_t start) { return start <= inRow; });
    const auto lineAfter = std::upper_bound(row.starts.begin(), row.starts.end(), inRow);
    return static_cast<std::size_t>(m_tilesBefore[static_cast<std::size_t>(y)]) + row.first +
           static_cast<std::size_t>(lineAfter - row.starts.begin()) - 1;
}

TileCounts TileSegment::write(const Sink& sink, const RowProgress& progress,
                              std::size_t pieceBytes) const {
    // Made anew for each call, so the counts returned cover this writing alone.
    TileBandWriter writer(*this, pieceBytes);
    while (writer.writeBand(sink)) {
        // May be empty, as it is when the one-argument write() calls this.
        if (progress) {
            progress(writer.rowsDone());
        }
    }
    return writer.counts();
}

} // namespace mapgen
