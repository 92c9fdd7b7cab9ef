#pragma once

#include "image/bitmap.h"
#include "mapgen/color_item_table.h"
#include "mapgen/map_placement.h"
#include "mapgen/tile_counts.h"
#include "mapgen/tile_segment.h"
#include "mapgen/transparent_mode.h"
#include "util/line_source.h"
#include "util/line_store.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mapgen {

// The fixed texts of a map document. The header is the declaration and the map start tag with one
// LF between them; it stays one line in the document until the tiles are added. This one is the
// header of the default placement (see MapHeaderText).
inline constexpr std::string_view MapHeader =
    "<?xml version=\"1.0\"?>\n"
    "<map width=\"9000\" height=\"9000\"  templex=\"0\" templey=\"0\" templez=\"0\">";
inline constexpr std::string_view MapFooter = "</map>";

// The map document: an ordered list of lines, made of text lines and of tile segments whose lines
// are made on demand. Its whole text is the lines joined by CR LF, which is also what is saved.
class MapDocument : public util::LineSource {
public:
    MapDocument() = default;
    // Parts are shared, not copied, so a document is moved and never copied.
    MapDocument(const MapDocument&) = delete;
    MapDocument& operator=(const MapDocument&) = delete;
    MapDocument(MapDocument&&) = default;
    MapDocument& operator=(MapDocument&&) = default;
    // Replaces all lines by the lines of `text`, split at CR LF, lone CR and lone LF.
    void setText(std::string_view text);
    // Adds `line` as the new last line, as it is, even when it holds a line break.
    void appendLine(std::string_view line);
    // Replaces all lines as setText would with `text` followed by every line of `tiles` and a
    // CR LF after each. `text` must be empty or end with a line break (std::invalid_argument
    // otherwise). On a failure the document stays as it was.
    void setTextWithTiles(std::string_view text, std::shared_ptr<const TileSegment> tiles);
    // Replaces all lines by the header's two lines and every line of `tiles`: a run's document
    // before its footer. The header is that of the tiles' placement.
    void setHeaderAndTiles(std::shared_ptr<const TileSegment> tiles);
    // As above with the lines of each of `layers` in turn, under the header of the first one's
    // placement. Throws std::invalid_argument when there is none, or when the layers' origins or
    // map sizes differ.
    void setHeaderAndLayers(std::vector<std::shared_ptr<const TileSegment>> layers);
    void clear();

    std::size_t lineCount() const override;
    std::string_view line(std::size_t index) const override;
    std::size_t lineLength(std::size_t index) const override;
    std::size_t longestLine() const override { return m_longestLine; }
    std::uint64_t lineStart(std::size_t index) const override;
    std::size_t lineAt(std::uint64_t offset) const override;
    void write(const Sink& sink) const override { write(sink, {}); }

    // Writes the whole text; `progress` hears the rows written of the tile segments so far, all
    // of them together. Gives what the tile segments met.
    TileCounts write(const Sink& sink, const TileSegment::RowProgress& progress,
                     std::size_t pieceBytes = TileScanner::DefaultPieceBytes) const;

private:
    friend class DocumentWriter;

    // Text lines or a tile segment; one of the two is set.
    struct Part {
        std::shared_ptr<util::LineStore> text;
        std::shared_ptr<const TileSegment> tiles;

        const util::LineSource& lines() const {
            return text ? static_cast<const util::LineSource&>(*text) : *tiles;
        }
    };
    // Where a part with lines starts in the document.
    struct Placed {
        const util::LineSource* lines;
        std::size_t firstLine;
        std::uint64_t firstByte;
    };

    void replaceParts(std::vector<Part> parts, bool replaced);
    // Where each part starts, worked out on the first question that needs it: the number of
    // lines of a tile segment needs its index, which writing the document does not.
    const std::vector<Placed>& layout() const;
    const Placed& placedOfLine(std::size_t index) const;

    std::vector<Part> m_parts;
    std::size_t m_longestLine = 0;
    mutable std::vector<Placed> m_layout;
    mutable bool m_laidOut = true;
    mutable std::size_t m_lineCount = 0;
};

// The document of a completed run over `picture` with `table`, made the way the Start command makes
// it: the header, the tile lines and the footer.
MapDocument CompletedMapDocument(const image::Bitmap& picture, const ColorItemTable& table,
                                 TransparentMode transparent = TransparentMode::Convert,
                                 const MapPlacement& placement = {}, std::uint64_t variantSeed = 0);
// As above, around the tile lines of a run that has already scanned (or will scan) its picture.
MapDocument CompletedMapDocument(std::shared_ptr<const TileSegment> tiles);
// As above, around the tile lines of each of `layers` in turn (see setHeaderAndLayers).
MapDocument CompletedMapDocument(std::vector<std::shared_ptr<const TileSegment>> layers);

} // namespace mapgen
