#include "cli/info_command.h"

#include "cli/exit_status.h"
#include "cli/json_output.h"
#include "cli/picture_input.h"
#include "util/file_io.h"

namespace cli {

namespace {

// The shape is documented with the command's --json option.
void PrintJson(std::ostream& out, const std::string& name, const PictureHeader& picture) {
    if (const auto& png = picture.png) {
        PrintJsonDocument(out, {{"file", name},
                                {"format", "png"},
                                {"width", png->width},
                                {"height", png->height},
                                {"bits", png->bitDepth},
                                {"colorType", png->colorType},
                                {"alpha", png->alpha},
                                {"interlaced", png->interlaced}});
        return;
    }
    const auto& header = picture.bmp;
    nlohmann::json document{
        {"file", name}, {"format", "bmp"}, {"header", nullptr}, {"width", 0}, {"height", 0}};
    if (header) {
        document["header"] = {{"kind", image::BmpHeaderKindName(header->headerKind)},
                              {"size", header->headerSize}};
        document["width"] = header->width;
        document["height"] = header->height;
        document["bits"] = header->bitsPerPixel;
        document["compression"] = image::BmpCompressionName(header->compression);
        document["colors"] = header->colorTableEntries;
        document["rowOrder"] = header->topDown ? "top-down" : "bottom-up";
    }
    PrintJsonDocument(out, document);
}

} // namespace

InfoCommand::InfoCommand(CLI::App& parent)
    : Command(parent, "info", "Show the header of a BMP or PNG picture as the program reads it") {
    addPictureArgument(m_picture);
    app().add_flag("--json", m_json,
                   "A JSON object: file, format (\"bmp\" or \"png\"), width, height; for a BMP "
                   "header (null for a 0-byte file, or kind and size) and, with a header, bits, "
                   "compression, colors and rowOrder; for a PNG bits, colorType, alpha (present "
                   "and ignored) and interlaced");
}

int InfoCommand::execute(const Context& context) {
    const PictureHeader picture = ReadPictureHeader(m_picture, context.environment);
    std::ostream& out = context.out;
    const std::string name =
        m_picture == StandardInputPicture ? "standard input" : util::FullPath(m_picture);
    if (m_json) {
        PrintJson(out, name, picture);
        return ExitSuccess;
    }
    if (const auto& png = picture.png) {
        out << "File:         " << name << '\n'
            << "Format:       PNG\n"
            << "Width:        " << png->width << '\n'
            << "Height:       " << png->height << '\n'
            << "Bits:         " << png->bitDepth << " a sample\n"
            << "Colour type:  " << png->colorType << '\n'
            << "Alpha:        "
            << (png->alpha ? "present, ignored: every pixel counts as opaque" : "none") << '\n'
            << "Interlaced:   " << (png->interlaced ? "yes" : "no") << '\n';
        return ExitSuccess;
    }
    const std::optional<image::BmpInfo>& header = picture.bmp;
    if (!header) {
        out << "File:         " << name << '\n'
            << "Header:       none; a 0-byte file reads as an empty picture\n"
            << "Width:        0\n"
            << "Height:       0\n";
        return ExitSuccess;
    }
    const image::BmpInfo& info = *header;
    out << "File:         " << name << '\n'
        << "Header:       " << image::BmpHeaderKindName(info.headerKind) << ", " << info.headerSize
        << " bytes\n"
        << "Width:        " << info.width << '\n'
        << "Height:       " << info.height << '\n'
        << "Bits:         " << info.bitsPerPixel << '\n'
        << "Compression:  " << image::BmpCompressionName(info.compression) << '\n'
        << "Colours:      " << info.colorTableEntries << '\n'
        << "Row order:    " << (info.topDown ? "top-down" : "bottom-up") << '\n';
    return ExitSuccess;
}

} // namespace cli
