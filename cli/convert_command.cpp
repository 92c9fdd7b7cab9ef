#include "cli/convert_command.h"

#include "cli/band_rows.h"
#include "cli/exit_status.h"
#include "cli/list_table.h"
#include "cli/output_target.h"
#include "cli/picture_input.h"
#include "cli/progress_bar.h"
#include "cli/same_file.h"
#include "mapgen/color_item_table.h"
#include "mapgen/map_document.h"
#include "mapgen/tile_scanner.h"

#include <algorithm>

namespace cli {

namespace {

void PrintStats(std::ostream& err, const mapgen::TileScanner& scanner) {
    err << "Tiles per item:\n";
    for (const auto& [item, tiles] : scanner.tilesPerItem()) {
        err << "  " << item << ": " << tiles << '\n';
    }
    err << "Tiles: " << scanner.tileCount() << '\n';
    err << "Unmatched pixels: " << scanner.unmatchedCount() << '\n';
}

} // namespace

ConvertCommand::ConvertCommand(CLI::App& parent)
    : Command(parent, "convert", "Convert a BMP picture into a tile-map document") {
    app()
        .add_option("picture", m_picture, "The BMP picture; - for standard input")
        ->required()
        ->type_name("PICTURE");
    app()
        .add_option("-o,--output", m_output, "The map document to write; - for standard output")
        ->type_name("MAP")
        ->capture_default_str();
    m_lists.addTo(app());
    app().add_flag("-q,--quiet", m_quiet, "No progress bar");
    app().add_flag("--sync", m_sync,
                   "Wait until the document is on the disk before it replaces the old one");
    app().add_flag("--stats", m_stats, "Tiles per item and unmatched pixels on standard error");
}

int ConvertCommand::execute(const Context& context) {
    // Everything that can fail before the first byte is written comes first, so that a failure
    // leaves the output untouched.
    RefuseOutputOverInput(m_picture, m_output);
    const ListPaths paths = m_lists.paths(context.environment.appDir);
    const lists::ListPair lists = paths.load();
    mapgen::ColorItemTable table;
    BuildTableFromLists(table, lists, paths);
    const image::Bitmap picture = LoadPictureWithPixels(m_picture, context.environment);

    OutputTarget output(m_output, context.out,
                        m_sync ? util::Durability::Synced : util::Durability::Unsynced);
    ProgressBar progress(context.err, context.environment.errIsTerminal && !m_quiet,
                         picture.height(), context.environment.clock);
    mapgen::TileScanner scanner(table);
    const auto write = [&output](std::string_view piece) { output.write(piece); };
    output.write(mapgen::DocumentStart);
    const int bandRows = BandRows(picture.width());
    for (int first = 0; first < picture.height(); first += bandRows) {
        const int end = std::min(picture.height() - first, bandRows) + first;
        scanner.scanRows(picture, first, end, write);
        progress.update(end);
    }
    output.write(mapgen::MapFooter);
    output.commit();
    progress.finish();

    if (m_stats) {
        PrintStats(context.err, scanner);
    }
    return ExitSuccess;
}

} // namespace cli
