/*
 * Picks a picture format from the output's name and writes a bitmap in it. A BMP is encoded whole
 * and written at once, while a PNG is passed row by row to a writer whose bytes go to the same
 * OutputTarget. WritePicture does not commit, so a file takes its place only when the caller does
 * that.
 */
#include "cli/picture_output.h"

#include "image/bmp_encoder.h"
#include "image/png_row_writer.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

namespace cli {

namespace {

// Whether `name` ends in `extension` (".bmp"), in any case.
bool EndsWith(const std::string& name, std::string_view extension) {
    // The size test must come first: with a shorter name, stepping back from its end would leave
    // the string. Only the name is lowered, so "MAP.BMP" matches ".bmp", but `extension` itself
    // must be lower case.
    return name.size() >= extension.size() &&
           std::equal(
               extension.begin(), extension.end(), name.end() - extension.size(),
               [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

} // namespace

PictureFormat PictureFormatOf(const std::string& name) {
    // The "-" of standard output has no ending to judge by, so it skips both tests and gives PNG.
    if (name != OutputTarget::StandardOutput && EndsWith(name, ".bmp")) {
        return PictureFormat::Bmp;
    }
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

void WritePicture(OutputTarget& output, const image::Bitmap& picture, PictureFormat format) {
    if (format == PictureFormat::Bmp) {
        output.write(image::EncodeBmp(picture));
        return;
    }
    image::PngRowWriter writer(picture.width(), picture.height(),
                               [&output](std::string_view bytes) { output.write(bytes); });
    for (int y = 0; y < picture.height(); ++y) {
        writer.writeRow(std::span(picture.row(y), static_cast<std::size_t>(picture.width())));
    }
}

} // namespace cli
