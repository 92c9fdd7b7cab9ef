/*
 * Reads a map document and draws one floor of it as a picture file. The constructor binds the
 * options to members, which the parser fills before execute() runs. There the name, the lists and
 * the paths are checked first, then the whole map is drawn in memory, and only then is the output
 * opened, written and committed. What could not be drawn is reported last.
 */
#include "cli/render_command.h"

#include "cli/error_output.h"
#include "cli/exit_status.h"
#include "cli/load_list_table.h"
#include "cli/output_target.h"
#include "cli/picture_input.h"
#include "cli/picture_output.h"
#include "cli/same_file.h"
#include "image/file_byte_stream.h"
#include "mapgen/map_picture.h"
#include "mapgen/map_tile_reader.h"
#include "util/file_io.h"

#include <optional>
#include <stdexcept>

namespace cli {

namespace {

// Says on `err` what the picture shows in colours of no pair, and what it leaves out.
void ReportUndrawn(std::ostream& err, const std::string& map, const mapgen::MapPicture& drawn) {
    // No lines means no output, so a map drawn in full passes silently.
    for (const std::string& line : mapgen::UndrawnLines(drawn)) {
        err << ProgramName << ": " << map << ": " << line << "\n";
    }
}

} // namespace

RenderCommand::RenderCommand(CLI::App& parent)
    : Command(parent, "render",
              "Draw a map document as a picture, each tile in the colour of its item's pair") {
    app()
        .add_option("MAP", m_map, "The map document; - for standard input (with --size)")
        ->required()
        ->type_name("MAP.xml");
    AddPictureOutputOption(app(), m_output);
    app()
        .add_option("--floor", m_floor, "The floor drawn, the tiles' z")
        ->capture_default_str()
        ->type_name("Z")
        ->check(CLI::Range(0u, mapgen::MaxMapFloor));
    app()
        .add_option("--origin", m_origin,
                    "The tile drawn at the picture's top-left pixel (default " +
                        std::to_string(mapgen::MapView{}.originX) + "," +
                        std::to_string(mapgen::MapView{}.originY) + ")")
        ->type_name("X,Y")
        ->delimiter(',')
        ->expected(2)
        ->check(CLI::Range(0u, mapgen::MaxMapCoordinate));
    // A size counts tiles while a coordinate starts at 0, so the upper limit is one more than the
    // largest coordinate: columns 0 to MaxMapCoordinate make MaxMapCoordinate + 1 of them. Zero is
    // refused, so a given size is never empty.
    app()
        .add_option("--size", m_size,
                    "The picture's width and height (default: as far as the tiles reach)")
        ->type_name("W,H")
        ->delimiter(',')
        ->expected(2)
        ->check(CLI::Range(1u, mapgen::MaxMapCoordinate + 1));
    m_lists.addTo(app());
}

int RenderCommand::execute(const Context& context) {
    // Taken first, so that a name with a wrong ending fails before any list or map is read.
    const PictureFormat format = PictureFormatOf(m_output);
    const ListTable loaded = LoadListTableWithVariants(m_lists, context.environment);
    const bool fromInput = m_map == StandardInputPicture;
    // Without a size the extent has to be found from the tiles before drawing, which takes a
    // reading of its own; standard input has just one to give.
    if (fromInput && m_size.empty()) {
        throw std::runtime_error(
            "A map on standard input is read once, so its size cannot be found: give --size W,H");
    }
    // Must come before the output is opened, as writing could replace a file that this run reads
    // or that the next one needs.
    RefuseOutputOverInputs(m_output,
                           {{m_map, "the map"},
                            {loaded.paths.items, "the item list"},
                            {loaded.paths.colors, "the colour list"},
                            {loaded.paths.variants(), "the variant list"}},
                           context.environment.standardInput);
    mapgen::MapView view;
    view.floor = m_floor;
    if (!m_origin.empty()) {
        view.originX = m_origin[0];
        view.originY = m_origin[1];
    }
    const std::string path = fromInput ? context.environment.standardInput : m_map;
    const std::string name = PictureName(m_map);
    // Each call opens the document anew and reads from its start, so the drawing may ask for it
    // more than once. The file and its stream last only for that call, so `use` must not keep the
    // stream.
    const mapgen::MapDocumentReader read = [&](const auto& use) {
        const util::FileDescriptor file = util::OpenForReading(path);
        image::FileByteStream stream(file, path);
        use(stream);
    };
    // Left unset, it tells DrawMapDocument to take the size from how far the tiles reach.
    std::optional<mapgen::MapExtent> size;
    if (!m_size.empty()) {
        size = mapgen::MapExtent{m_size[0], m_size[1]};
    }
    mapgen::MapPicture drawn;
    try {
        drawn = mapgen::DrawMapDocument(read, loaded.table, view, size);
    } catch (const mapgen::MapReadError& e) {
        // A read failure is given the document's place here, since the reader knows only a stream.
        // Other exceptions pass through unchanged.
        throw std::runtime_error(mapgen::MapReadFailureText(
            fromInput ? "on standard input" : "\"" + util::FullPath(m_map) + "\"", e));
    }
    // Opened only once the drawing has succeeded, so a map that fails to read never touches the
    // output.
    OutputTarget output(m_output, context.out);
    WritePicture(output, drawn.picture, format);
    output.commit();
    // Comes after the commit, so it speaks of a picture that was written; tiles left undrawn do
    // not change the exit status.
    ReportUndrawn(context.err, name, drawn);
    return ExitSuccess;
}

} // namespace cli
