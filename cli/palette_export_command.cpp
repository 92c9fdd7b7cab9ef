#include "cli/palette_export_command.h"

#include "cli/exit_status.h"
#include "cli/load_list_table.h"
#include "cli/output_target.h"
#include "cli/palette_lists.h"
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
    const ListTable loaded = LoadListTable(m_lists, context.environment);
    const mapgen::ColorItemTable& table = loaded.table;
    const ListPaths& paths = loaded.paths;

    const std::string bytes =
        PaletteFileBytes(extension == ".gpl" ? PaletteKind::Gimp : PaletteKind::AdobeColorTable,
                         PaletteOfTable(table, paths.colors));
    OutputTarget output(m_output, context.out, util::Durability::Synced);
    output.write(bytes);
    output.commit();
    return ExitSuccess;
}

} // namespace cli
