/*
 * Adds --nearest to a command, refuses a value outside 0 to 442 while the command line is parsed,
 * and later puts the accepted distance on a copy of the table.
 */
#include "cli/nearest_option.h"

namespace cli {

namespace {

// Past the distance from black to white, about 441.67.
constexpr double MaxDistance = 442;

} // namespace

void NearestOption::addTo(CLI::App& command) {
    command
        .add_option("--nearest", m_distance,
                    "Also match a colour that no pair holds by its nearest table colour when that "
                    "lies at most D away in RGB space, the distance colours reports (0, the "
                    "default: exact colours only)")
        ->type_name("D")
        ->check(CLI::Validator(
            [](const std::string& text) {
                double distance = 0;
                // Written so that "nan" fails too.
                if (!CLI::detail::lexical_cast(text, distance) ||
                    !(distance >= 0 && distance <= MaxDistance)) {
                    return "D must be a number from 0 to 442, not " + text;
                }
                // An empty string tells CLI11 that the text is valid; any other return is its
                // error message.
                return std::string();
            },
            "0 to 442"));
}

mapgen::ColorItemTable NearestOption::tableFor(const mapgen::ColorItemTable& table) const {
    // Copied so that the caller's table keeps its own distance.
    mapgen::ColorItemTable run = table;
    run.setNearest(m_distance);
    return run;
}

} // namespace cli
