/*
 * Writes the table built from the chosen lists as a palette file or to standard output. The kind
 * and the name shown are settled from the options before any list is read. The whole palette is
 * then made in memory before the output is opened, so a failure up to that point leaves an
 * existing palette as it was.
 */
#include "cli/palette_export_command.h"

#include "cli/exit_status.h"
#include "cli/load_list_table.h"
#include "cli/output_target.h"
#include "cli/same_file.h"
#include "mapgen/color_item_table.h"
#include "reports/palette_lists.h"
#include "util/file_io.h"
#include "util/path_text.h"
#include "util/text_routines.h"

#include <stdexcept>

namespace cli {

namespace {

// The extension keeps its dot: "Reds.GPL" gives ".gpl", and a name without an extension gives an
// empty string.
std::string LowercaseExtension(const std::string& path) {
    return util::AsciiLowercase(util::TextOf(util::PathOf(path).extension()));
}

} // namespace

PaletteExportCommand::PaletteExportCommand(CLI::App& palette)
    : Command(palette, "export",
              "Write the table as a GIMP palette (.gpl) or an Adobe colour table (.act)") {
    app()
        .add_option("-o,--output", m_output,
                    "The palette to write, its kind told by its name (NAME.gpl or NAME.act) or by "
                    "--format; - for standard output")
        ->required()
        ->type_name("PALETTE");
    app()
        .add_option("--format", m_format, "The kind of palette, whatever the output's name")
        ->check(CLI::IsMember({"gpl", "act"}))
        ->type_name("gpl|act");
    app()
        .add_option("--name", m_name,
                    "The name a GIMP palette shows (default: the output's name without its "
                    "extension, or Tilvrane)")
        ->type_name("NAME");
    m_lists.addTo(app());
}

int PaletteExportCommand::execute(const Context& context) {
    // --format wins over the name, and gets a dot so that both ways give the same form: "act"
    // becomes ".act". The "-" of standard output has no extension, so without --format it fails
    // the test below.
    const std::string extension = m_format.empty() ? LowercaseExtension(m_output) : "." + m_format;
    if (extension != ".gpl" && extension != ".act") {
        throw std::runtime_error(
            m_output == OutputTarget::StandardOutput
                ? std::string("A palette written to standard output needs --format gpl or act")
                : "The palette \"" + util::FullPath(m_output) +
                      "\" must be named NAME.gpl or NAME.act, or take --format");
    }
    std::string name = m_name;
    if (name.empty()) {
        // Only the last extension is dropped: "warm.reds.gpl" gives "warm.reds".
        name = m_output == OutputTarget::StandardOutput
                   ? std::string(DefaultPaletteName)
                   : util::TextOf(util::PathOf(m_output).stem());
    }
    const ListTable loaded = LoadListTable(m_lists, context.environment);
    const mapgen::ColorItemTable& table = loaded.table;
    const ListPaths& paths = loaded.paths;
    // Has to come before the output is committed, or a palette named like one of these lists would
    // replace it.
    RefuseOutputOverInputs(m_output, {{paths.items, "the item list"},
                                      {paths.colors, "the colour list"},
                                      {paths.names(), "the name list"}});

    const std::string bytes =
        PaletteFileBytes(extension == ".gpl" ? PaletteKind::Gimp : PaletteKind::AdobeColorTable,
                         PaletteOfTable(table, paths.colors, paths.loadNames()), name);
    // Synced overrides OutputTarget's default, under which commit() does not wait for the disk.
    OutputTarget output(m_output, context.out, util::Durability::Synced);
    output.write(bytes);
    output.commit();
    return ExitSuccess;
}

} // namespace cli
