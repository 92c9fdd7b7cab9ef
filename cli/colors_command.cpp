/*
 * Lists the distinct colours of one picture with the item each is matched to, and can save a mask
 * picture on the way. The constructor only ties options to members, so execute relies on a
 * finished parse. It derives one table from the loaded lists and the nearest option, and uses that
 * same table for the mask, the transparent pixel count and the list. Notes on transparent pixels
 * go to the error stream and the list to the output stream, so a piped list stays free of them.
 */
#include "cli/colors_command.h"

#include "cli/color_listing.h"
#include "cli/color_tally.h"
#include "cli/error_output.h"
#include "cli/exit_status.h"
#include "cli/load_list_table.h"
#include "cli/picture_input.h"
#include "cli/same_file.h"
#include "cli/transparent_pixels.h"
#include "cli/unmatched_mask_file.h"
#include "image/rgb_text.h"
#include "mapgen/color_item_table.h"

namespace cli {

ColorsCommand::ColorsCommand(CLI::App& parent)
    : Command(parent, "colors",
              "List every colour of a picture with its pixel count, first position and item") {
    addPictureArgument(m_picture);
    m_lists.addTo(app());
    auto* csv = app().add_flag("--csv", m_csv, "Comma-separated values with a header line");
    // --json excludes --csv, so at most one of m_json and m_csv is set when execute picks the
    // form.
    app()
        .add_flag("--json", m_json,
                  "A JSON array, one object a colour: color, rgb, pixels, x, y (from 1), item "
                  "(null when unmatched) and nearest (null, or color, rgb, item, distance); "
                  "with a name list also name, in the object and in nearest; with --nearest also "
                  "match (exact, nearest or none); with a variant list also variants (the pair's "
                  "line, as 4526*3 4527, or null)")
        ->excludes(csv);
    app()
        .add_option("--limit", m_limit,
                    "Only the N colours with the most pixels; the table ends with a count of the "
                    "others")
        ->type_name("N")
        ->check(CLI::NonNegativeNumber);
    app()
        .add_option("--mask", m_mask,
                    "Also write the picture as a PNG with every matched pixel faded and every "
                    "unmatched one magenta")
        ->type_name("OUT.png");
    m_transparent.addTo(app());
    m_nearest.addTo(app());
}

int ColorsCommand::execute(const Context& context) {
    const ListTable loaded = LoadListTableWithVariants(m_lists, context.environment);
    const mapgen::ColorItemTable table = m_nearest.tableFor(loaded.table);
    // An empty m_mask means no mask was asked for. The check stands before the picture is read and
    // before anything is written, so a mask name that is also an input is refused while that input
    // is still whole.
    if (!m_mask.empty()) {
        RefuseOutputOverInputs(m_mask,
                               {{m_picture, "the picture"},
                                {loaded.paths.items, "the item list"},
                                {loaded.paths.colors, "the colour list"},
                                {loaded.paths.names(), "the name list"},
                                {loaded.paths.variants(), "the variant list"}},
                               context.environment.standardInput);
    }
    const image::Bitmap picture = LoadPicture(m_picture, context.environment);
    if (!m_mask.empty()) {
        WriteUnmatchedMask(m_mask, picture, table, m_transparent.mode(), context.out);
    }
    // The list shows the colours as stored, those of fully transparent pixels too.
    const mapgen::TransparentPixelCount transparent =
        mapgen::CountTransparentPixels(picture, table);
    // Convert mode leaves the wording to the shared warning; in the other mode a line is written
    // here, and only when such pixels exist.
    if (m_transparent.mode() == mapgen::TransparentMode::Convert) {
        WarnOfTransparentPixels(context.err, PictureName(m_picture), transparent);
    } else if (transparent.pixels > 0) {
        context.err << ProgramName << ": " << PictureName(m_picture)
                    << ": fully transparent pixels: " << transparent.pixels << ", "
                    << TransparentPixelsFate(transparent, m_transparent.mode())
                    << "; the list still counts them by their stored colour\n";
    }

    ColorTally tally(picture);
    // Without --limit the limit is the number of distinct colours, so none is left out. With 40
    // colours and --limit 10, the table ends with a count of the other 30.
    WriteColorList(context.out, tally, table, loaded.paths.loadNames(),
                   m_json ? ColorListForm::Json
                          : (m_csv ? ColorListForm::Csv : ColorListForm::Table),
                   m_limit.value_or(tally.distinct()));
    return ExitSuccess;
}

} // namespace cli
