#pragma once

#include "cli/command.h"
#include "cli/list_options.h"
#include "cli/nearest_option.h"
#include "cli/placement_options.h"
#include "cli/same_file.h"
#include "cli/transparent_option.h"
#include "mapgen/color_item_table.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace cli {

// convert PICTURE [-o MAP.xml] [--unmatched OUT.png] [list options] [--transparent convert|skip]
// [--origin X,Y] [--floor Z] [--map-size W,H] [--nearest D] [--quiet] [--sync] [--stats]: writes
// the map document that the window saves after a Start in a fresh window, as it is scanned, so
// that only the picture and a small piece of text are ever held; --unmatched also writes the
// picture's mask of unmatched pixels. convert PICTURE... --output-dir DIR [-j N]: the same for each
// picture, into DIR, N at a time; a picture that fails is reported with its name while the others
// go on.
// convert --layer Z=PICTURE...: one document of the tiles of each picture on its floor, in turn.
class ConvertCommand : public Command {
public:
    explicit ConvertCommand(CLI::App& parent);

    int execute(const Context& context) override;

private:
    // The number of cores, within what the interrupt cleanup guards at once.
    static int DefaultJobs();
    // Throws CLI::ValidationError for pictures the options cannot write.
    void checkBatch() const;
    int convertBatch(const Context& context, const mapgen::ColorItemTable& table);
    // A picture and the floor its tiles go on.
    struct Layer {
        std::uint32_t floor;
        std::string picture;
    };
    // Throws CLI::ValidationError unless `argument` is Z=PICTURE, Z a floor of the map.
    static Layer LayerOf(const std::string& argument);
    void convertOne(const Context& context, const mapgen::ColorItemTable& table,
                    const std::vector<Layer>& layers, const std::string& outputName,
                    bool showProgress, std::ostream& warnings, std::ostream& statsOut) const;
    // The layer of one picture, on the floor the options give.
    std::vector<Layer> pictureLayer(const std::string& picture) const;

    std::vector<std::string> m_pictures;
    std::vector<std::string> m_layerArguments;
    std::vector<Layer> m_layers;
    std::string m_output = "-";
    std::string m_outputDir;
    std::string m_unmatched;
    int m_jobs = DefaultJobs();
    ListOptions m_lists;
    std::vector<RunInput> m_listFiles; // the lists the run reads, which no output may replace
    TransparentOption m_transparent;
    PlacementOptions m_placement;
    NearestOption m_nearest;
    bool m_quiet = false;
    bool m_sync = false;
    bool m_stats = false;
    std::uint64_t m_seed = 0;
};

} // namespace cli
