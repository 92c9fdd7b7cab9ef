#include "mapgen/map_document.h"

#include <algorithm>
#include <stdexcept>

namespace mapgen {

namespace {

constexpr std::string_view LineBreak = "\r\n";

bool EndsWithLineBreak(std::string_view text) {
    return text.ends_with('\n') || text.ends_with('\r');
}

} // namespace

void MapDocument::setText(std::string_view text) {
    Part part;
    part.text = std::make_shared<util::LineStore>();
    part.text->setText(text);
    replaceParts({std::move(part)}, true);
}

void MapDocument::appendLine(std::string_view line) {
    if (m_parts.empty() || !m_parts.back().text) {
        Part part;
        part.text = std::make_shared<util::LineStore>();
        part.text->appendLine(line);
        part.firstLine = m_lineCount;
        part.firstByte = m_lineCount == 0 ? 0 : textSize() + LineBreak.size();
        m_parts.push_back(std::move(part));
    } else {
        m_parts.back().text->appendLine(line);
    }
    ++m_lineCount;
    m_longestLine = std::max(m_longestLine, line.size());
    notifyChanged(false);
}

void MapDocument::setTextWithTiles(std::string_view text, std::shared_ptr<const TileSegment> tiles) {
    if (!text.empty() && !EndsWithLineBreak(text)) {
        throw std::invalid_argument("Tile lines must start a line of their own");
    }
    Part textPart;
    textPart.text = std::make_shared<util::LineStore>();
    textPart.text->setText(text);
    Part tilePart;
    tilePart.tiles = std::move(tiles);
    replaceParts({std::move(textPart), std::move(tilePart)}, true);
}

void MapDocument::clear() {
    replaceParts({}, true);
}

void MapDocument::replaceParts(std::vector<Part> parts, bool replaced) {
    std::erase_if(parts, [](const Part& part) { return part.lines().lineCount() == 0; });
    std::size_t lines = 0;
    std::uint64_t bytes = 0;
    std::size_t longest = 0;
    for (Part& part : parts) {
        part.firstLine = lines;
        part.firstByte = bytes;
        lines += part.lines().lineCount();
        bytes += part.lines().textSize() + LineBreak.size();
        longest = std::max(longest, part.lines().longestLine());
    }
    m_parts = std::move(parts);
    m_lineCount = lines;
    m_longestLine = longest;
    notifyChanged(replaced);
}

const MapDocument::Part& MapDocument::partOfLine(std::size_t index) const {
    const auto after =
        std::upper_bound(m_parts.begin(), m_parts.end(), index,
                         [](std::size_t line, const Part& part) { return line < part.firstLine; });
    return *(after - 1);
}

std::string_view MapDocument::line(std::size_t index) const {
    const Part& part = partOfLine(index);
    return part.lines().line(index - part.firstLine);
}

std::size_t MapDocument::lineLength(std::size_t index) const {
    const Part& part = partOfLine(index);
    return part.lines().lineLength(index - part.firstLine);
}

std::uint64_t MapDocument::lineStart(std::size_t index) const {
    const Part& part = partOfLine(index);
    return part.firstByte + part.lines().lineStart(index - part.firstLine);
}

std::size_t MapDocument::lineAt(std::uint64_t offset) const {
    if (m_parts.empty()) {
        return 0;
    }
    const auto after =
        std::upper_bound(m_parts.begin(), m_parts.end(), offset,
                         [](std::uint64_t at, const Part& part) { return at < part.firstByte; });
    const Part& part = *(after - 1);
    return part.firstLine + part.lines().lineAt(offset - part.firstByte);
}

TileCounts MapDocument::write(const Sink& sink, const TileSegment::RowProgress& progress) const {
    TileCounts counts;
    for (const Part& part : m_parts) {
        if (part.firstLine > 0) {
            sink(LineBreak);
        }
        if (!part.tiles) {
            part.lines().write(sink);
            continue;
        }
        const TileCounts met = part.tiles->write(sink, progress);
        counts.pixels += met.pixels;
        counts.tiles += met.tiles;
        for (const auto& [item, tiles] : met.tilesPerItem) {
            counts.tilesPerItem[item] += tiles;
        }
    }
    return counts;
}

MapDocument CompletedMapDocument(const image::Bitmap& picture, const ColorItemTable& table) {
    MapDocument document;
    document.appendLine(MapHeader);
    document.setTextWithTiles(document.text() + std::string(LineBreak),
                              std::make_shared<TileSegment>(picture, table));
    document.appendLine(MapFooter);
    return document;
}

} // namespace mapgen
