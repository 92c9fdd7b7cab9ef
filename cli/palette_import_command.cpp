/*
 * Reads a palette, splits it into an item list, a colour list and names, and saves these together.
 * The palette's name picks the reader: an Adobe colour table goes through adobeColorTableEntries,
 * anything else is read as a GIMP palette, and both ways meet in ListsFromPalette. The report on
 * standard output follows only once the lists are written.
 */
#include "cli/palette_import_command.h"

#include <stdexcept>

#include "cli/exit_status.h"
#include "cli/list_pair_writer.h"
#include "reports/adobe_color_table.h"
#include "reports/gimp_palette.h"
#include "reports/palette_lists.h"

namespace cli {

PaletteImportCommand::PaletteImportCommand(CLI::App& palette)
    : Command(palette, "import",
              "Write the item and colour lists from a GIMP palette whose colour names start "
              "with item numbers, and the name list from the rest of the colour names; or from "
              "the colours of an Adobe colour table, numbered by --first-item") {
    app()
        .add_option("palette", m_palette, "The GIMP palette (.gpl) or Adobe colour table (.act)")
        ->required()
        ->type_name("PALETTE");
    // Bound to an optional, so that leaving the option out can be told from every number, 0
    // included.
    app()
        .add_option("--first-item", m_firstItem,
                    "Number the entries whose name does not start with an item number in order, "
                    "from N")
        ->type_name("N");
    m_lists.addTo(app());
}

std::vector<PaletteEntry> PaletteImportCommand::adobeColorTableEntries() const {
    // The file is read before the option is checked, so a table that cannot be read is reported as
    // such and not as a missing --first-item.
    const std::vector<image::ColorValue> colors = ReadAdobeColorTableFile(m_palette);
    if (!m_firstItem) {
        throw std::runtime_error(m_palette +
                                 ": an Adobe colour table holds colours without item numbers; "
                                 "--first-item N numbers them in order from N");
    }
    std::vector<PaletteEntry> entries;
    for (std::size_t k = 0; k < colors.size(); ++k) {
        // Numbered as the lines of a palette file would be, for messages.
        entries.push_back({colors[k], {}, static_cast<std::int64_t>(k + 1)});
    }
    return entries;
}

int PaletteImportCommand::execute(const Context& context) {
    // Called at once: all reading and converting is done in here, so a palette that fails does so
    // before any list is written.
    const PaletteLists made = [this] {
        if (IsAdobeColorTableName(m_palette)) {
            return ListsFromPalette(adobeColorTableEntries(), m_palette, m_firstItem);
        }
        try {
            return ListsFromPalette(ReadGimpPaletteFile(m_palette), m_palette, m_firstItem);
        } catch (const UnnumberedPaletteEntry& e) {
            // Only entries without a number get this hint; other failures keep their own words.
            throw std::runtime_error(std::string(e.what()) +
                                     "; --first-item N numbers them in order from N");
        }
    }();
    const lists::ListPair& lists = made.lists;
    const ListPaths paths =
        m_lists.savePaths(context.environment.appDir, context.environment.listSaveDir);
    // The result picks the message about the name list below; a value other than Written or
    // Emptied prints none.
    const NameListWrite names = WriteListsTogether(paths, lists, made.names, context.err);
    context.out << "Wrote " << lists.items.size() << (lists.items.size() == 1 ? " pair" : " pairs")
                << " to " << paths.items << " and " << paths.colors << '\n';
    if (names == NameListWrite::Written) {
        context.out << "Wrote their names to " << paths.names() << '\n';
    } else if (names == NameListWrite::Emptied) {
        context.out << "Emptied " << paths.names() << ": the palette names no pair\n";
    }
    // A count above 0 must mean that --first-item was given, since m_firstItem is dereferenced
    // here without a check.
    if (made.numbered > 0) {
        context.out << made.numbered << " of the " << lists.items.size()
                    << " entries had no item number and were numbered in order from "
                    << *m_firstItem << '\n';
    }
    return ExitSuccess;
}

} // namespace cli
