#pragma once

#include "image/bitmap.h"
#include "lists/list_store.h"
#include "mapgen/color_item_table.h"
#include "mapgen/map_document.h"
#include "mapgen/tile_segment.h"

#include <emscripten/val.h>

#include <memory>
#include <optional>
#include <string>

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
    // The picture's pixels as RGBA bytes, a view of this module's memory valid until the next
    // call into it.
    emscripten::val pixelView() const;
    // The colours of the 5 x 5 pixels around (x, y), row by row; outside the picture reads 0.
    emscripten::val neighbourhood(int x, int y) const;

    // Takes the two lists (arrays of strings, one character a byte) and builds the table from
    // them as a run does: {error, problems: [{file, line, text}], colorValues}, the problems as
    // the converter's check finds them, and for each colour line the colour it gives a pixel
    // (null for none).
    emscripten::val setLists(emscripten::val items, emscripten::val colors);

    // The colours of the picture, most frequent first, with their items or nearest table colours:
    // {total, rows: [{color, pixels, x, y, item, nearest, nearestItem, distance}]}, at most
    // `limit` rows. Null before a table was taken.
    emscripten::val colorReport(int limit) const;
    // The picture with matched pixels faded and unmatched ones magenta, as RGBA bytes viewed in
    // this module's memory until releaseMask() or the next mask; {view, unmatched}.
    emscripten::val unmatchedMask();
    void releaseMask() { m_mask = {}; }

    // A run of Start: beginRun takes the picture and the table as they are now ({error}), then
    // indexRows scans up to `count` more rows and gives the rows done; finishRun makes the
    // document, cancelRun drops the run.
    emscripten::val beginRun();
    int indexRows(int count);
    void finishRun();
    void cancelRun() { m_run.reset(); }

    // The document of the last completed run.
    double lineCount() const;
    emscripten::val lines(double first, int count) const;
    // Writes the whole document to `onPiece`, which is called with Uint8Array views of up to
    // 4 MiB, each valid during the call, and `onProgress` with the rows written.
    void writeDocument(emscripten::val onPiece, emscripten::val onProgress) const;
    void clearDocument() { m_document.reset(); }

private:
    image::Bitmap m_picture;
    lists::ListPair m_lists;
    std::optional<mapgen::ColorItemTable> m_table;
    image::Bitmap m_mask;
    std::shared_ptr<mapgen::TileSegment> m_run;
    std::optional<mapgen::MapDocument> m_document;
};

} // namespace web
