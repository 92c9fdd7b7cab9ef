#include "mapgen/map_document.h"

#include "mapgen/tile_scanner.h"

namespace mapgen {

std::string MapDocumentBytes(const image::Bitmap& bitmap, const ColorItemTable& table) {
    std::string document(DocumentStart);
    TileScanner scanner(table);
    scanner.scanRows(bitmap, 0, bitmap.height(), document);
    document += MapFooter;
    return document;
}

} // namespace mapgen
