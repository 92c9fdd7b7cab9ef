#include "mapgen/tile_scanner.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace mapgen {

namespace {

constexpr std::size_t BufferSize = 64 * 1024;

// The pieces of a tile line, padded so that each can be copied with a fixed size.
constexpr char LineStart[16] = "<tile x=\"";
constexpr std::size_t LineStartLength = 9;
constexpr char YStart[] = "\" y=\"";
constexpr std::size_t YStartLength = 5;
constexpr char GroundStart[] = "\" z=\"7\" ground=\"";
constexpr char LineFinish[] = "\"/>\r\n";

constexpr std::size_t YPartSize = 16;       // YStart and up to 10 digits, padded
constexpr std::size_t LineEndSize = 32;     // GroundStart, up to 11 characters, LineFinish
constexpr std::size_t MaxNumberLength = 10; // x + 20 and y + 20 as unsigned 32-bit values

// Room needed for one line including the bytes the fixed-size copies write past its end.
constexpr std::size_t LineRoom = LineStartLength + MaxNumberLength + YPartSize + LineEndSize;

} // namespace

TileScanner::TileScanner(const ColorItemTable& table)
    : m_lookup(table), m_entryTiles(static_cast<std::size_t>(m_lookup.entryCount())),
      // Left unset, as lines are formatted over it.
      m_buffer(new char[BufferSize]) {
    static_assert(sizeof(LineEnd::text) == LineEndSize);
    for (int entry = 0; entry < m_lookup.entryCount(); ++entry) {
        LineEnd end{};
        char* p = end.text;
        p = std::copy_n(GroundStart, sizeof GroundStart - 1, p);
        p = std::to_chars(p, end.text + sizeof end.text, m_lookup.entryItem(entry)).ptr;
        p = std::copy_n(LineFinish, sizeof LineFinish - 1, p);
        end.length = static_cast<std::uint32_t>(p - end.text);
        m_lineEnds.push_back(end);
    }
    m_lastEntry = m_lookup.entryOf(static_cast<image::ColorValue>(m_lastColor));
}

void TileScanner::scanRows(const image::Bitmap& bitmap, int firstRow, int endRow,
                           std::string& out) {
    scanRows(bitmap, firstRow, endRow, [&out](std::string_view piece) { out.append(piece); });
}

void TileScanner::scanRows(const image::Bitmap& bitmap, int firstRow, int endRow,
                           const TextSink& sink) {
    if (firstRow < 0 || endRow < firstRow || endRow > bitmap.height()) {
        throw std::out_of_range("Rows " + std::to_string(firstRow) + " to " +
                                std::to_string(endRow) + " lie outside a picture of " +
                                std::to_string(bitmap.height()) + " rows");
    }
    const int width = bitmap.width();
    m_pixelCount +=
        static_cast<std::uint64_t>(endRow - firstRow) * static_cast<std::uint64_t>(width);
    if (m_lineEnds.empty()) {
        return;
    }

    char* const begin = m_buffer.get();
    char* const flushAfter = begin + (BufferSize - LineRoom);
    char* w = begin;
    std::uint32_t lastColor = m_lastColor;
    int lastEntry = m_lastEntry;
    std::uint64_t tiles = 0;
    for (int y = firstRow; y < endRow; ++y) {
        char yPart[YPartSize] = {};
        std::memcpy(yPart, YStart, YStartLength);
        const auto yLength =
            static_cast<std::size_t>(std::to_chars(yPart + YStartLength, yPart + YPartSize,
                                                   static_cast<std::uint32_t>(y) + 20u)
                                         .ptr -
                                     yPart);

        const std::uint32_t* pixels = bitmap.row(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t color = pixels[x] & 0xFFFFFFu;
            if (color != lastColor) {
                lastColor = color;
                lastEntry = m_lookup.entryOf(static_cast<image::ColorValue>(color));
            }
            if (lastEntry < 0) {
                continue;
            }
            if (w > flushAfter) {
                sink(std::string_view(begin, static_cast<std::size_t>(w - begin)));
                w = begin;
            }
            std::memcpy(w, LineStart, sizeof LineStart);
            w += LineStartLength;
            w = std::to_chars(w, w + MaxNumberLength, static_cast<std::uint32_t>(x) + 20u).ptr;
            std::memcpy(w, yPart, YPartSize);
            w += yLength;
            const LineEnd& end = m_lineEnds[static_cast<std::size_t>(lastEntry)];
            std::memcpy(w, end.text, LineEndSize);
            w += end.length;
            ++m_entryTiles[static_cast<std::size_t>(lastEntry)];
            ++tiles;
        }
    }
    if (w != begin) {
        sink(std::string_view(begin, static_cast<std::size_t>(w - begin)));
    }
    m_lastColor = lastColor;
    m_lastEntry = lastEntry;
    m_tileCount += tiles;
}

std::map<std::int32_t, std::uint64_t> TileScanner::tilesPerItem() const {
    std::map<std::int32_t, std::uint64_t> result;
    for (int entry = 0; entry < m_lookup.entryCount(); ++entry) {
        result[m_lookup.entryItem(entry)] += m_entryTiles[static_cast<std::size_t>(entry)];
    }
    return result;
}

} // namespace mapgen
