/*
 * Keeps a document as an ordered list of parts, each a store of text lines or a shared tile
 * segment, and answers questions about lines and byte offsets by finding the part concerned. The
 * setters build a new list and hand it to replaceParts, while appendLine changes the end of the
 * list in place; both clear m_laidOut and notify. Lookups go through layout(), which works out the
 * parts' first lines and bytes again when that flag is clear, so code that changes m_parts must
 * clear it too.
 */
#include "mapgen/map_document.h"

#include "mapgen/document_writer.h"

#include <algorithm>
#include <stdexcept>

namespace mapgen {

namespace {

using util::LineBreak;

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
    // A tile segment is shared and const, so a line that follows one needs a new text part.
    if (m_parts.empty() || !m_parts.back().text) {
        m_parts.push_back({std::make_shared<util::LineStore>(), nullptr});
    }
    m_parts.back().text->appendLine(line);
    m_longestLine = std::max(m_longestLine, line.size());
    m_laidOut = false;
    notifyChanged(false);
}

void MapDocument::setTextWithTiles(std::string_view text,
                                   std::shared_ptr<const TileSegment> tiles) {
    // Parts are joined by a line break, so text that stops in mid-line could not run on into the
    // first tile line. The test comes before any change, which leaves the document as it was when
    // it throws.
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

void MapDocument::setHeaderAndTiles(std::shared_ptr<const TileSegment> tiles) {
    std::vector<std::shared_ptr<const TileSegment>> layers;
    layers.push_back(std::move(tiles));
    setHeaderAndLayers(std::move(layers));
}

void MapDocument::setHeaderAndLayers(std::vector<std::shared_ptr<const TileSegment>> layers) {
    if (layers.empty()) {
        throw std::invalid_argument("A map document needs one layer of tiles at least");
    }
    const MapPlacement& first = layers.front()->placement();
    for (const auto& layer : layers) {
        const MapPlacement& placement = layer->placement();
        // The floor is left out of the comparison, so layers may lie on different floors.
        if (placement.originX != first.originX || placement.originY != first.originY ||
            placement.mapWidth != first.mapWidth || placement.mapHeight != first.mapHeight) {
            throw std::invalid_argument("The layers of one map share its origin and size");
        }
    }
    // The whole text is set, so the header's LF becomes a line end of its own.
    Part header;
    header.text = std::make_shared<util::LineStore>();
    header.text->setText(MapHeaderText(first) + std::string(LineBreak));
    std::vector<Part> parts{std::move(header)};
    for (auto& layer : layers) {
        Part tilePart;
        tilePart.tiles = std::move(layer);
        parts.push_back(std::move(tilePart));
    }
    replaceParts(std::move(parts), true);
}

void MapDocument::clear() {
    replaceParts({}, true);
}

void MapDocument::replaceParts(std::vector<Part> parts, bool replaced) {
    // Tile segments are not asked for their line count here, since that would make them build
    // their index.
    std::erase_if(parts, [](const Part& part) { return part.text && part.text->lineCount() == 0; });
    std::size_t longest = 0;
    for (const Part& part : parts) {
        longest = std::max(longest, part.lines().longestLine());
    }
    m_parts = std::move(parts);
    m_longestLine = longest;
    m_laidOut = false;
    notifyChanged(replaced);
}

const std::vector<MapDocument::Placed>& MapDocument::layout() const {
    if (!m_laidOut) {
        m_layout.clear();
        std::size_t lines = 0;
        std::uint64_t bytes = 0;
        for (const Part& part : m_parts) {
            const std::size_t count = part.lines().lineCount();
            // An entry without lines would have the same firstLine as the part after it, and would
            // add a line break that the text does not have.
            if (count == 0) {
                continue;
            }
            m_layout.push_back({&part.lines(), lines, bytes});
            lines += count;
            // The line break between two parts is in neither one's text: a first part of 6 bytes
            // puts the second at byte 8.
            bytes += part.lines().textSize() + LineBreak.size();
        }
        m_lineCount = lines;
        m_laidOut = true;
    }
    return m_layout;
}

std::size_t MapDocument::lineCount() const {
    layout();
    return m_lineCount;
}

const MapDocument::Placed& MapDocument::placedOfLine(std::size_t index) const {
    const std::vector<Placed>& placed = layout();
    const auto after = std::upper_bound(
        placed.begin(), placed.end(), index,
        [](std::size_t line, const Placed& part) { return line < part.firstLine; });
    return *(after - 1);
}

std::string_view MapDocument::line(std::size_t index) const {
    const Placed& part = placedOfLine(index);
    return part.lines->line(index - part.firstLine);
}

std::size_t MapDocument::lineLength(std::size_t index) const {
    const Placed& part = placedOfLine(index);
    return part.lines->lineLength(index - part.firstLine);
}

std::uint64_t MapDocument::lineStart(std::size_t index) const {
    const Placed& part = placedOfLine(index);
    return part.firstByte + part.lines->lineStart(index - part.firstLine);
}

std::size_t MapDocument::lineAt(std::uint64_t offset) const {
    const std::vector<Placed>& placed = layout();
    if (placed.empty()) {
        return 0;
    }
    // An offset on the line break between parts goes to the earlier part: with parts at bytes 0
    // and 8 and a first text of 6 bytes, offset 7 is passed on as 7, past that part's own text.
    const auto after =
        std::upper_bound(placed.begin(), placed.end(), offset,
                         [](std::uint64_t at, const Placed& part) { return at < part.firstByte; });
    const Placed& part = *(after - 1);
    return part.firstLine + part.lines->lineAt(offset - part.firstByte);
}

TileCounts MapDocument::write(const Sink& sink, const TileSegment::RowProgress& progress,
                              std::size_t pieceBytes) const {
    DocumentWriter writer(*this, progress, pieceBytes);
    while (writer.writeNext(sink)) {
    }
    return writer.counts();
}

MapDocument CompletedMapDocument(const image::Bitmap& picture, const ColorItemTable& table,
                                 TransparentMode transparent, const MapPlacement& placement,
                                 std::uint64_t variantSeed) {
    return CompletedMapDocument(
        std::make_shared<TileSegment>(picture, table, transparent, placement, variantSeed));
}

MapDocument CompletedMapDocument(std::shared_ptr<const TileSegment> tiles) {
    std::vector<std::shared_ptr<const TileSegment>> layers;
    layers.push_back(std::move(tiles));
    return CompletedMapDocument(std::move(layers));
}

MapDocument CompletedMapDocument(std::vector<std::shared_ptr<const TileSegment>> layers) {
    MapDocument document;
    document.setHeaderAndLayers(std::move(layers));
    document.appendLine(MapFooter);
    return document;
}

} // namespace mapgen
