#include "cli/palette_import_command.h"

#include "cli/exit_status.h"
#include "cli/gimp_palette.h"
#include "cli/list_pair_writer.h"
#include "cli/palette_lists.h"
#include "util/file_io.h"

namespace cli {

PaletteImportCommand::PaletteImportCommand(CLI::App& palette)
    : Command(palette, "import",
              "Write the item and colour lists from a GIMP palette whose colour names start "
              "with item numbers") {
    app()
        .add_option("palette", m_palette, "The GIMP palette (.gpl)")
        ->required()
        ->type_name("PALETTE");
    m_lists.addTo(app());
}

int PaletteImportCommand::execute(const Context& context) {
    const lists::ListPair lists =
        ListsFromPalette(ParseGimpPalette(util::ReadFileBytes(m_palette), m_palette), m_palette);
    const ListPaths paths =
        m_lists.savePaths(context.environment.appDir, context.environment.listSaveDir);
    WriteListsTogether(paths, lists, context.out);
    context.out << "Wrote " << lists.items.size() << (lists.items.size() == 1 ? " pair" : " pairs")
                << " to " << paths.items << " and " << paths.colors << '\n';
    return ExitSuccess;
}

} // namespace cli
