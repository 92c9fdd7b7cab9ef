/*
 * Registers the --transparent option with the parser, which stores the word in the object, and
 * translates that word into a mode afterwards; the object must therefore outlive the parsing.
 */
#include "cli/transparent_option.h"

namespace cli {

void TransparentOption::addTo(CLI::App& command) {
    command
        .add_option("--transparent", m_word,
                    "What a fully transparent pixel (PNG alpha or transparency, BMP alpha mask) "
                    "becomes: convert (the default) converts the colour stored under it, as any "
                    "pixel; skip makes no tile for it")
        ->type_name("convert|skip")
        ->check(CLI::IsMember({"convert", "skip"}));
}

mapgen::TransparentMode TransparentOption::mode() const {
    // The parser admits two words only and the member starts as "convert", so whatever is not
    // "skip" means convert.
    return m_word == "skip" ? mapgen::TransparentMode::Skip : mapgen::TransparentMode::Convert;
}

} // namespace cli
