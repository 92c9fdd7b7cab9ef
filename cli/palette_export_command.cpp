#include "cli/palette_export_command.h"

#include "cli/adobe_color_table.h"
#include "cli/exit_status.h"
#include "cli/gimp_palette.h"
#include "cli/list_table.h"
#include "cli/output_target.h"
#include "mapgen/color_item_table.h"
#include "util/file_io.h"
#include "util/path_text.h"
#include "util/text_routines.h"

#include <stdexcept>

namespace cli {

namespace {

std::string LowercaseExtension(const std::string& path) {
    return util::AsciiLowercase(util::TextOf(util::PathOf(path).extension()));
}

} // namespace

PaletteExportCommand::PaletteExportCommand(CLI::App& palette)
    : Command(palette, "export",
              "Write the table as a GIMP palette (.gpl) or an Adobe colour table (.act)") {
    app()
        .add_option("-o,--output", m_output,
                    "The palette to write, its kind told by its name: NAME.gpl or NAME.act")
        ->required()
        ->type_name("PALETTE");
    m_lists.addTo(app());
}

int PaletteExportCommand::execute(const Context& context) {
    const std::string extension = LowercaseExtension(m_output);
    if (extension != ".gpl" && extension != ".act") {
        throw std::runtime_error("The palette \"" + util::FullPath(m_output) +
                                 "\" must be named NAME.gpl or NAME.act");
    }
    const ListPaths paths = m_lists.paths(context.environment.appDir);
    const lists::ListPair lists = paths.load();
    mapgen::ColorItemTable table;
    BuildTableFromLists(table, lists, paths);

    std::vector<PaletteEntry> entries;
    for (int k = 0; k < table.pairCount(); ++k) {
        if (!image::IsPixelColor(table.color(k))) {
            throw std::runtime_error(paths.colors + ":" + std::to_string(k + 1) + ": colour " +
                                     std::to_string(table.color(k)) +
                                     " lies outside 0 to 16777215; a palette cannot hold it");
        }
        entries.push_back({table.color(k), std::to_string(table.item(k)) + " (pair " +
                                               std::to_string(k + 1) + ")"});
    }

    std::string bytes;
    if (extension == ".gpl") {
        bytes = GimpPaletteText("Tilvrane", entries);
    } else {
        if (entries.size() > AdobeColorTableCapacity) {
            throw std::runtime_error("An Adobe colour table holds at most 256 colours; the lists "
                                     "have " +
                                     std::to_string(entries.size()) + " pairs");
        }
        std::vector<image::ColorValue> colors;
        for (const PaletteEntry& entry : entries) {
            colors.push_back(entry.color);
        }
        bytes = AdobeColorTableBytes(colors);
    }
    OutputTarget output(m_output, context.out, util::Durability::Synced);
    output.write(bytes);
    output.commit();
    return ExitSuccess;
}

} // namespace cli
