#pragma once

#include "image/bitmap.h"
#include "lists/list_store.h"
#include "mapgen/color_item_table.h"
#include "mapgen/color_lookup.h"
#include "mapgen/document_writer.h"
#include "mapgen/map_document.h"
#include "mapgen/tile_segment.h"

#include <emscripten/val.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace web {

// What the page's worker holds: the picture, the lists and the table made from them, a run of
// Start and the document it made. Every answer that can fail is an object with an `error` text
// (empty on success) in the words the window uses, so nothing is thrown into JavaScript.
class PageSession {
public:
    // The picture in `file` (a File or Blob), a BMP or a PNG told apart by the PNG signature:
    // {error, width, height}. A failed load keeps the picture from before.
    emscripten::val loadPicture(emscripten::val file);
    int width() const { return m_picture.width(); }
    int height() const { return m_picture.height(); }
    // The map document in `file` (a File or Blob, or its bytes as a Uint8Array), named `name`,
    // drawn as the converter's render draws it with the table of the lists taken, its floor and
    // the tile at its top-left corner given: {error, width, height, lines}, the lines telling what
    // the picture could not show. The drawing becomes the picture; a failure keeps the one before.
    emscripten::val openMap(emscripten::val file, const std::string& name, double floor,
                            double originX, double originY);
    // The picture as a PNG file's bytes, in a Uint8Array of its own.
    emscripten::val pictureAsPng() const;
    // The picture's pixels as RGBA bytes, a view of this module's memory valid until the next
    // call into it.
    emscripten::val pixelView() const;
    // The colours of the 5 x 5 pixels around (x, y), row by row (outside the picture reads 0),
    // each as #RRGGBB in rgbs and the middle one's in rgb, and the item the middle one becomes
    // under the table: {colors, rgbs, rgb, item}, the item null for no tile and undefined while
    // the lists give no table.
    emscripten::val neighbourhood(int x, int y) const;

    // Takes the two lists and the variant list (arrays of strings, one character a byte) and
    // builds the table from them as a run does: {error, problems: [{file, line, text}],
    // colorValues}, the problems as the converter's check finds them, and for each colour line
    // the colour it gives a pixel (null for none), and that colour as #RRGGBB in colorRgbs.
    emscripten::val setLists(emscripten::val items, emscripten::val colors,
                             emscripten::val variants);
    // How far a colour that no pair holds may lie from its nearest table colour to take its item
    // (see ColorItemTable::nearest), for the runs, masks and reports from now on; a distance that
    // is negative or not a number counts as 0.
    void setNearest(double distance);

    // The colours of the picture, most frequent first, with their items or nearest table colours:
    // {total, rows: [{color, rgb, pixels, x, y, item, byNearest, nearest, nearestRgb, nearestItem,
    // distanceText}]}, at most `limit` rows, distanceText as the converter's colour report writes
    // it. Null before a table was taken.
    emscripten::val colorReport(int limit) const;
    // The picture with matched pixels faded and unmatched ones magenta, as RGBA bytes viewed in
    // this module's memory until releaseMask() or the next mask; {view, unmatched}.
    emscripten::val unmatchedMask();
    void releaseMask() { m_mask = {}; }

    // A picture whose tiles a run puts on `floor`, after those of the loaded picture and of the
    // floors added before: {error, width, height}. clearFloors leaves the loaded picture alone.
    emscripten::val addFloor(emscripten::val file, double floor);
    void clearFloors() { m_floors.clear(); }

    // A run of Start: beginRun takes the pictures and the table as they are now, the loaded
    // picture's tiles on `floor`, all at the origin given and under a header of the map size
    // given ({error, rows}, the rows of all the pictures); then indexRows scans up to `count` more
    // rows and gives the rows done; finishRun makes the document, cancelRun drops the run.
    emscripten::val beginRun(double originX, double originY, double floor, double mapWidth,
                             double mapHeight);
    int indexRows(int count);
    void finishRun();
    void cancelRun() { m_run.clear(); }

    // The document of the last completed run, and the tiles its run made.
    double lineCount() const;
    double tileCount() const { return static_cast<double>(m_tileCount); }
    emscripten::val lines(double first, int count) const;
    // Saving the document a piece at a time, as the destination takes them: beginSave starts
    // over, nextPiece gives the next bytes (at least 1 MiB unless the document ends first) as a
    // Uint8Array view valid until the next call into this module, or null when all are given.
    void beginSave();
    emscripten::val nextPiece();
    // The picture rows written so far by the save, of documentRows() in all.
    int savedRows() const { return m_savedRows; }
    int documentRows() const { return m_documentRows; }
    void clearDocument();

private:
    // The table of the lists taken; throws the lists' failure when they give none.
    const mapgen::ColorItemTable& table();
    // The table of the lists and variants taken, as a run builds it; throws their failure.
    mapgen::ColorItemTable builtTable() const;

    image::Bitmap m_picture;
    lists::ListPair m_lists;
    lists::Lines m_variants;
    std::optional<mapgen::ColorItemTable> m_table;
    double m_nearest = 0;
    std::optional<mapgen::ColorLookup> m_lookup;
    image::Bitmap m_mask;
    // The added floors, each picture with the floor of its tiles.
    std::vector<std::pair<image::Bitmap, std::uint32_t>> m_floors;
    // A run's tile segments, one a picture, indexed in turn.
    std::vector<std::shared_ptr<mapgen::TileSegment>> m_run;
    int m_runRows = 0;
    int m_documentRows = 0;
    std::optional<mapgen::MapDocument> m_document;
    std::optional<mapgen::DocumentWriter> m_save;
    std::string m_piece;
    int m_savedRows = 0;
    std::size_t m_tileCount = 0;
};

} // namespace web
