#include "cli/convert_command.h"

#include "cli/exit_status.h"
#include "cli/output_target.h"
#include "cli/picture_input.h"
#include "cli/progress_bar.h"
#include "mapgen/color_item_table.h"
#include "mapgen/map_document.h"

namespace cli {

namespace {

void PrintStats(std::ostream& err, const mapgen::TileCounts& counts) {
    err << "Tiles per item:\n";
    for (const auto& [item, tiles] : counts.tilesPerItem) {
        err << "  " << item << ": " << tiles << '\n';
    }
    err << "Tiles: " << counts.tiles << '\n';
    err << "Unmatched pixels: " << counts.unmatched() << '\n';
}

} // namespace

ConvertCommand::ConvertCommand(CLI::App& parent)
    : Command(parent, "convert", "Convert a BMP picture into a tile-map document") {
    app().add_option("picture", m_picture, "The BMP picture")->required()->type_name("PICTURE");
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
    const lists::ListPair lists = m_lists.paths(context.environment.appDir).load();
    mapgen::ColorItemTable table;
    mapgen::BuildColorItemTable(table, lists.items, lists.colors);
    const image::Bitmap picture = LoadPictureWithPixels(m_picture);

    OutputTarget output(m_output, context.out,
                        m_sync ? util::Durability::Synced : util::Durability::Unsynced);
    ProgressBar progress(context.err, context.environment.errIsTerminal && !m_quiet,
                         picture.height(), context.environment.clock);
    const mapgen::TileCounts counts = mapgen::CompletedMapDocument(picture, table).write(
        [&output](std::string_view piece) { output.write(piece); },
        [&progress](int rows) { progress.update(rows); });
    output.commit();
    progress.finish();

    if (m_stats) {
        PrintStats(context.err, counts);
    }
    return ExitSuccess;
}

} // namespace cli
