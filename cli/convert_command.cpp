/*
 * Converts pictures into tile-map documents: one picture, several layers into one document, or a
 * batch into a folder. The parser callback expands and checks the arguments, and execute then
 * loads the lists once and picks one of the three routes. All of them end in convertOne, which
 * loads every picture it needs, makes the output files, writes them and commits them last. In a
 * batch several threads call convertOne on the same command object, so it is const, and the list
 * files it reads from the object are set before any thread starts.
 */
#include "cli/convert_command.h"

#include "cli/error_output.h"
#include "cli/exit_status.h"
#include "cli/interrupt_cleanup.h"
#include "cli/load_list_table.h"
#include "cli/output_target.h"
#include "cli/picture_failure.h"
#include "cli/picture_input.h"
#include "cli/progress_bar.h"
#include "cli/same_file.h"
#include "cli/transparent_pixels.h"
#include "cli/unmatched_mask_file.h"
#include "mapgen/color_item_table.h"
#include "mapgen/map_document.h"
#include "mapgen/transparent_pixel_count.h"
#include "util/file_io.h"
#include "util/path_text.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace cli {

namespace {

// The nearest line appears only when nearest matching is on. In Skip mode the transparent line is
// printed even for a count of 0, while in Convert mode it needs at least one such pixel.
void PrintStats(std::ostream& err, const mapgen::TileCounts& counts,
                const mapgen::TransparentPixelCount& transparent, mapgen::TransparentMode mode,
                bool matchesNearest) {
    err << "Tiles per item:\n";
    for (const auto& [item, tiles] : counts.tilesPerItem) {
        err << "  " << item << ": " << tiles << '\n';
    }
    err << "Tiles: " << counts.tiles << '\n';
    if (matchesNearest) {
        err << "Tiles by nearest colour: " << counts.nearest << '\n';
    }
    err << "Unmatched pixels: " << counts.unmatched() << '\n';
    if (transparent.pixels > 0 || mode == mapgen::TransparentMode::Skip) {
        err << "Fully transparent pixels: " << transparent.pixels << ", "
            << TransparentPixelsFate(transparent, mode) << '\n';
    }
}

// Adds to `total` the fully transparent pixels of one more picture, those of one colour together.
void AddTransparentPixels(mapgen::TransparentPixelCount& total,
                          const mapgen::TransparentPixelCount& more) {
    // Totals are summed and tiles merged by colour, so a colour met in two layers with 5 and 7
    // pixels becomes one entry of 12. Merging can change which colour leads, hence the sort at the
    // end; being stable, it keeps equal counts in the order they were first met.
    total.pixels += more.pixels;
    total.unmatched += more.unmatched;
    for (const auto& tiles : more.tiles) {
        const auto same = std::find_if(total.tiles.begin(), total.tiles.end(),
                                       [&](const auto& held) { return held.color == tiles.color; });
        if (same == total.tiles.end()) {
            total.tiles.push_back(tiles);
        } else {
            same->pixels += tiles.pixels;
        }
    }
    std::stable_sort(total.tiles.begin(), total.tiles.end(),
                     [](const auto& a, const auto& b) { return a.pixels > b.pixels; });
}

// The document of `picture` in the batch's folder: its name with ".xml" for its extension.
std::string BatchOutput(const std::string& dir, const std::string& picture) {
    // Only the stem of the picture's name is kept, so a/x.bmp and b/x.png both give DIR/x.xml.
    // checkBatch relies on this same function to find such clashes before the batch starts.
    return util::TextOf(util::PathOf(dir) / util::PathOf(picture).stem()) + ".xml";
}

} // namespace

// Options hold references to the members they fill. The pointers kept here (output, outputDir,
// unmatched, floor) serve only to declare which options exclude or need each other; later code
// counts on those rules, for example that --layer never comes with --output-dir or --unmatched.
ConvertCommand::ConvertCommand(CLI::App& parent)
    : Command(parent, "convert", "Convert BMP or PNG pictures into tile-map documents") {
    app()
        .add_option("picture", m_pictures,
                    "The BMP or PNG pictures; - for standard input (alone, without --output-dir)")
        ->type_name("PICTURE");
    auto* output = app()
                       .add_option("-o,--output", m_output,
                                   "The map document of a single picture; - for standard output")
                       ->type_name("MAP")
                       ->capture_default_str();
    auto* outputDir =
        app()
            .add_option("--output-dir", m_outputDir,
                        "Folder for the documents of one or more pictures, created when missing: "
                        "NAME.bmp becomes DIR/NAME.xml; a failing picture is reported and the "
                        "others go on")
            ->type_name("DIR")
            ->excludes(output);
    auto* unmatched =
        app()
            .add_option("--unmatched", m_unmatched,
                        "Also write the picture as a PNG with every matched pixel faded and every "
                        "unmatched one magenta")
            ->type_name("OUT.png")
            ->excludes(outputDir);
    app()
        .add_option("-j,--jobs", m_jobs,
                    "Pictures converted at once with --output-dir (default: the number of cores)")
        ->type_name("N")
        ->check(CLI::Range(1, TemporaryFileGuard::MaxGuards))
        ->needs(outputDir);
    m_lists.addTo(app());
    app().add_flag("-q,--quiet", m_quiet, "No progress bar");
    app().add_flag("--sync", m_sync,
                   "Wait until the document is on the disk before it replaces the old one");
    m_transparent.addTo(app());
    app()
        .add_option("--seed", m_seed,
                    "Picks other variants for the pairs that have them (ListVariant.txt); the "
                    "same seed always gives the same document")
        ->type_name("N")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    m_nearest.addTo(app());
    app().add_flag("--stats", m_stats,
                   "Tiles per item, tiles by nearest colour, unmatched and fully transparent "
                   "pixels on standard error");
    auto* floor = m_placement.addTo(app());
    // One value for each --layer: without allow_extra_args(false) an option bound to a list would
    // go on to take the arguments that follow it.
    app()
        .add_option("--layer", m_layerArguments,
                    "Instead of the picture: a picture whose tiles go on floor Z, repeated for "
                    "one document of each picture's tiles in the order given")
        ->type_name("Z=PICTURE")
        ->allow_extra_args(false)
        ->excludes(outputDir)
        ->excludes(unmatched)
        ->excludes(floor);
    // The pictures are known, and good as arguments, before anything is made.
    app().callback([this] {
        // Without layers there must be at least one picture, which is what lets execute call
        // m_pictures.front() and convertBatch subtract one from its thread count.
        if (m_layerArguments.empty()) {
            if (m_pictures.empty()) {
                throw CLI::RequiredError("picture");
            }
            // The arguments are replaced by the files they name before checkBatch runs, so a
            // single wildcard that matches three files counts as three pictures.
            m_pictures = PicturesNamedBy(m_pictures);
            checkBatch();
            return;
        }
        if (!m_pictures.empty()) {
            throw CLI::ValidationError("--layer takes the place of the picture argument");
        }
        // The order of m_layers is the order of the --layer options, and convertOne keeps it when
        // it builds the segments of the document.
        for (const std::string& argument : m_layerArguments) {
            m_layers.push_back(LayerOf(argument));
        }
    });
}

// Splits at the first equals sign: "7=a=b.png" gives floor 7 and picture "a=b.png".
ConvertCommand::Layer ConvertCommand::LayerOf(const std::string& argument) {
    // The floor comes first, as a Windows path holds a colon and may hold an equals sign.
    const std::size_t equals = argument.find('=');
    // Without an equals sign find returns npos, and the minimum makes the whole argument the floor
    // text; the test below then refuses it.
    const std::string floorText = argument.substr(0, std::min(equals, argument.size()));
    std::uint32_t floor = 0;
    const auto [end, ec] =
        std::from_chars(floorText.data(), floorText.data() + floorText.size(), floor);
    // from_chars stops at the first character that is not a digit, so the end pointer must reach
    // the end of the text: "7x=a.png" fails there. A sign is not accepted for an unsigned number,
    // and a number too large for 32 bits sets ec. "7=" is refused for its empty picture name.
    if (equals == std::string::npos || equals + 1 == argument.size() || floorText.empty() ||
        ec != std::errc() || end != floorText.data() + floorText.size() ||
        floor > mapgen::MaxMapFloor) {
        throw CLI::ValidationError("--layer", "\"" + argument +
                                                  "\" is not Z=PICTURE with a floor Z from 0 to " +
                                                  std::to_string(mapgen::MaxMapFloor));
    }
    const std::vector<std::string> pictures = PicturesNamedBy({argument.substr(equals + 1)});
    // An argument that matches no file has already thrown in PicturesNamedBy, so a size other than
    // 1 means several files.
    if (pictures.size() != 1) {
        throw CLI::ValidationError("--layer", "\"" + argument + "\" names more than one picture");
    }
    return {floor, pictures.front()};
}

// Wraps a plain picture as a single layer on the floor of the placement options, so that
// convertOne has one kind of input.
std::vector<ConvertCommand::Layer> ConvertCommand::pictureLayer(const std::string& picture) const {
    return {{m_placement.placement().floor, picture}};
}

int ConvertCommand::DefaultJobs() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into 1.
    // The upper bound is the one --jobs is checked against.
    return std::clamp(cores, 1, TemporaryFileGuard::MaxGuards);
}

void ConvertCommand::checkBatch() const {
    if (m_outputDir.empty()) {
        if (m_pictures.size() > 1) {
            throw CLI::ValidationError("several pictures need --output-dir");
        }
        return;
    }
    // Maps each document name to the picture that claimed it first. When emplace finds the name
    // taken it returns the existing entry, so the message can name both pictures.
    std::map<std::string, std::string> pictureOf;
    for (const std::string& picture : m_pictures) {
        if (picture == StandardInputPicture) {
            throw CLI::ValidationError("standard input (-) cannot be converted into --output-dir");
        }
        const auto [at, added] = pictureOf.emplace(BatchOutput(m_outputDir, picture), picture);
        if (!added) {
            throw CLI::ValidationError(at->second + " and " + picture +
                                       " would both be written to " + at->first);
        }
    }
}

int ConvertCommand::execute(const Context& context) {
    // Everything that can fail before the first byte is written comes first, so that a failure
    // leaves the output untouched.
    const ListTable lists = LoadListTableWithVariants(m_lists, context.environment);
    // Filled before any call of convertOne and not changed afterwards, so the batch's threads can
    // read it without a lock.
    m_listFiles = {{lists.paths.items, "the item list"},
                   {lists.paths.colors, "the colour list"},
                   {lists.paths.variants(), "the variant list"}};
    const mapgen::ColorItemTable table = m_nearest.tableFor(lists.table);
    // For a single document the warnings and the statistics go straight to the error stream; only
    // the batch collects them first.
    if (!m_layers.empty()) {
        convertOne(context, table, m_layers, m_output, !m_quiet, context.err, context.err);
        return ExitSuccess;
    }
    if (m_outputDir.empty()) {
        convertOne(context, table, pictureLayer(m_pictures.front()), m_output, !m_quiet,
                   context.err, context.err);
        return ExitSuccess;
    }
    return convertBatch(context, table);
}

int ConvertCommand::convertBatch(const Context& context, const mapgen::ColorItemTable& table) {
    std::error_code ec;
    // An existing folder is no error for create_directories, so a batch can be run again into the
    // same folder.
    std::filesystem::create_directories(util::PathOf(m_outputDir), ec);
    if (ec) {
        throw std::runtime_error("Cannot create folder \"" + util::FullPath(m_outputDir) + "\". " +
                                 util::SystemReason(ec.value()));
    }
    std::mutex errLock;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    // An interrupt ends the batch at once, from whichever thread takes it, also while a picture
    // is still being read: its handler removes the documents being written (each guarded from the
    // moment its file exists) and keeps those already in place.
    const auto work = [&] {
        // The atomic increment hands each index to exactly one thread, and a thread stops once its
        // index reaches the number of pictures. A slow picture therefore holds up only the thread
        // that took it.
        for (std::size_t i = next++; i < m_pictures.size(); i = next++) {
            const std::string& picture = m_pictures[i];
            // Each picture collects its text in streams of its own, so that lines of pictures
            // converted at the same time do not mix.
            std::ostringstream warnings;
            std::ostringstream stats;
            std::string failure;
            // Failures become text here because an exception leaving a thread's function would
            // terminate the program, and because the other pictures must go on. Handlers are tried
            // in order, so the one for std::exception has to stay last.
            try {
                convertOne(context, table, pictureLayer(picture), BatchOutput(m_outputDir, picture),
                           false, warnings, stats);
            } catch (const std::bad_alloc&) {
                failure = picture + ": Out of memory";
            } catch (const PictureFailure& e) {
                failure = e.what(); // names the picture already
            } catch (const std::exception& e) {
                failure = picture + ": " + e.what();
            }
            // Held while one picture's whole report is written. A failed picture prints its error
            // alone, without the warnings and statistics collected so far.
            const std::lock_guard lock(errLock);
            if (failure.empty()) {
                context.err << warnings.str()
                            << (m_stats ? picture + ":\n" + stats.str() : std::string());
            } else {
                PrintError(context.err, failure);
                failed = true;
            }
        }
    };
    {
        std::vector<std::jthread> workers;
        // The calling thread works too, so one thread fewer is started: 8 jobs and 3 pictures give
        // 2 extra threads, and 1 picture gives none.
        const int extra = std::min<int>(m_jobs, static_cast<int>(m_pictures.size())) - 1;
        for (int n = 0; n < extra; ++n) {
            workers.emplace_back(work);
        }
        // The threads join when the block ends, before `failed` is read for the exit status and
        // before the locals that `work` refers to go away.
        work();
    }
    context.err.flush();
    return failed ? ExitFailure : ExitSuccess;
}

void ConvertCommand::convertOne(const Context& context, const mapgen::ColorItemTable& table,
                                const std::vector<Layer>& layers, const std::string& outputName,
                                bool showProgress, std::ostream& warnings,
                                std::ostream& statsOut) const {
    // A copy, since the pictures of this call are added to it and m_listFiles is shared between
    // threads.
    std::vector<RunInput> inputs = m_listFiles;
    for (const Layer& layer : layers) {
        inputs.push_back({layer.picture, "the picture"});
    }
    RefuseOutputOverInputs(outputName, inputs, context.environment.standardInput);
    // The mask is held to the same rule as the document, and the two may not share one output
    // either.
    if (!m_unmatched.empty()) {
        RefuseOutputOverInputs(m_unmatched, inputs, context.environment.standardInput);
        RefuseSharedOutput({outputName, "document"}, {m_unmatched, "mask"});
    }
    std::vector<std::shared_ptr<const mapgen::TileSegment>> segments;
    std::vector<mapgen::TransparentPixelCount> transparent;
    int rows = 0;
    // All layers are loaded, checked and counted before an output is made, so a bad last layer
    // still leaves the old document in place.
    for (const Layer& layer : layers) {
        image::Bitmap picture = LoadPictureWithPixels(layer.picture, context.environment);
        mapgen::MapPlacement placement = m_placement.placement();
        placement.floor = layer.floor;
        try {
            // The message of CheckPlacement is wrapped together with the picture's name, which
            // tells the user which of several layers does not fit.
            mapgen::CheckPlacement(placement, picture.width(), picture.height());
        } catch (const std::invalid_argument& e) {
            throw PictureFailure(PictureName(layer.picture), e.what());
        }
        // Added in both modes, so that transparent[i] belongs to layers[i]. In Skip mode it stays
        // empty and the count comes from the writer instead.
        transparent.emplace_back();
        if (m_transparent.mode() == mapgen::TransparentMode::Convert) {
            transparent.back() = mapgen::CountTransparentPixels(picture, table);
        }
        // The progress bar runs over all layers together: pictures of 100 and 50 rows make 150.
        rows += picture.height();
        // The picture is moved into its segment, so its size and its transparent pixels must be
        // read before this. The mask later gets the pixels back through the segment.
        segments.push_back(std::make_shared<mapgen::TileSegment>(
            std::move(picture), table, m_transparent.mode(), placement, m_seed));
    }

    const util::Durability durability =
        m_sync ? util::Durability::Synced : util::Durability::Unsynced;
    OutputTarget output(outputName, context.out, durability);
    // Both files are made before either is written, and both are complete before either replaces
    // an old file, so that a mask that cannot be written leaves the old document as it was.
    std::optional<OutputTarget> mask;
    if (!m_unmatched.empty()) {
        mask.emplace(m_unmatched, context.out, durability);
    }
    // Drawn only on a terminal and only when the caller asks; the batch passes false, as its
    // threads would draw over each other.
    ProgressBar progress(context.err, context.environment.errIsTerminal && showProgress, rows,
                         context.environment.clock);
    const mapgen::TileCounts counts = mapgen::CompletedMapDocument(segments).write(
        [&output](std::string_view piece) { output.write(piece); },
        [&progress](int rowsDone) { progress.update(rowsDone); },
        output.pieceBytes(context.environment.outIsFile));
    // The first segment is the only one here, since --unmatched cannot be combined with --layer.
    if (mask) {
        WriteUnmatchedMask(*mask, m_unmatched, segments.front()->picture(), table,
                           m_transparent.mode());
    }
    output.commit();
    if (mask) {
        mask->commit();
    }
    // The bar is finished before the warnings, which for a single document go to the same stream.
    progress.finish();

    mapgen::TransparentPixelCount allTransparent;
    if (m_transparent.mode() == mapgen::TransparentMode::Skip) {
        // The writer counted the pixels it skipped, so only the total is known here, without a
        // split by colour.
        allTransparent.pixels = counts.skipped;
    } else {
        for (std::size_t i = 0; i < layers.size(); ++i) {
            // Each layer gets a warning under its own name, while the statistics show the sum of
            // all layers.
            WarnOfTransparentPixels(warnings, PictureName(layers[i].picture), transparent[i]);
            AddTransparentPixels(allTransparent, transparent[i]);
        }
    }
    if (m_stats) {
        PrintStats(statsOut, counts, allTransparent, m_transparent.mode(),
                   m_nearest.matchesNearest());
    }
}

} // namespace cli
