/*
 * Derives the picture format from the output name and declares the -o option that takes that name.
 * The option has no check of its own, so a wrong ending passes the parser and is refused only when
 * a command calls PictureFormatOf.
 */
#include "cli/picture_output_name.h"

#include "cli/output_target.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

namespace cli {

namespace {

// Whether `name` ends in `extension` (".bmp"), in any case.
bool EndsWith(const std::string& name, std::string_view extension) {
    // The length is tested first, since a shorter name would put the start of the comparison
    // before its beginning. Only the name's characters are lowered, so `extension` must be given
    // in lower case: "A.BMP" matches ".bmp".
    return name.size() >= extension.size() &&
           std::equal(
               extension.begin(), extension.end(), name.end() - extension.size(),
               [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

} // namespace

PictureFormat PictureFormatOf(const std::string& name) {
    if (name != OutputTarget::StandardOutput && EndsWith(name, ".bmp")) {
        return PictureFormat::Bmp;
    }
    // "-" has neither ending, so it is let through here to become a PNG.
    if (name != OutputTarget::StandardOutput && !EndsWith(name, ".png")) {
        throw std::runtime_error("The picture's name \"" + name +
                                 "\" must end in .png or .bmp, which say what it is");
    }
    return PictureFormat::Png;
}

void AddPictureOutputOption(CLI::App& command, std::string& output) {
    command
        .add_option("-o,--output", output,
                    "The picture to write, a PNG (.png) or a 24-bit BMP (.bmp); - for a PNG on "
                    "standard output")
        ->required()
        ->type_name("PICTURE");
}

} // namespace cli
