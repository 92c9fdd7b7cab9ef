/*
 * Repaints a picture's near matches in their table colours and writes it out again. The picture is
 * loaded whole, changed in place and then written, so the output is opened only after every input
 * has been read and the repainting is done.
 */
#include "cli/snap_command.h"

#include "cli/exit_status.h"
#include "cli/load_list_table.h"
#include "cli/output_target.h"
#include "cli/picture_input.h"
#include "cli/picture_output.h"
#include "cli/same_file.h"
#include "mapgen/nearest_snap.h"

namespace cli {

SnapCommand::SnapCommand(CLI::App& parent)
    : Command(parent, "snap",
              "Repaint the pixels that --nearest matches in their table colour, for the paint "
              "program") {
    addPictureArgument(m_picture);
    AddPictureOutputOption(app(), m_output);
    m_nearest.addTo(app());
    // The shared option is made compulsory for this command alone. It must follow m_nearest.addTo,
    // because get_option throws for an option not yet added.
    app().get_option("--nearest")->required();
    m_lists.addTo(app());
}

int SnapCommand::execute(const Context& context) {
    const PictureFormat format = PictureFormatOf(m_output);
    const ListTable loaded = LoadListTable(m_lists, context.environment);
    // Done before the picture is loaded, so a clash costs no decoding.
    RefuseOutputOverInputs(m_output,
                           {{m_picture, "the picture"},
                            {loaded.paths.items, "the item list"},
                            {loaded.paths.colors, "the colour list"}},
                           context.environment.standardInput);
    image::Bitmap picture = LoadPictureWithPixels(m_picture, context.environment);
    // Changes `picture` itself and returns the count reported below.
    const std::uint64_t repainted =
        mapgen::SnapToNearestColors(picture, m_nearest.tableFor(loaded.table));
    OutputTarget output(m_output, context.out);
    WritePicture(output, picture, format);
    output.commit();
    // Goes to the error stream, since with "-o -" standard output carries the PNG.
    context.err << "Repainted pixels: " << repainted << '\n';
    return ExitSuccess;
}

} // namespace cli
