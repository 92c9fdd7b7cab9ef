#include "cli/info_command.h"

#include "cli/exit_status.h"
#include "cli/json_output.h"
#include "cli/picture_input.h"
#include "image/bmp_file.h"
#include "util/file_io.h"

namespace cli {

namespace {

// The shape is documented with the command's --json option.
void PrintJson(std::ostream& out, const std::string& name,
               const std::optional<image::BmpInfo>& header) {
    nlohmann::json document{{"file", name}, {"header", nullptr}, {"width", 0}, {"height", 0}};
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
    : Command(parent, "info", "Show the header of a BMP picture as the program reads it") {
    app()
        .add_option("picture", m_picture, "The BMP picture; - for standard input")
        ->required()
        ->type_name("PICTURE");
    app().add_flag("--json", m_json,
                   "A JSON object: file, header (null for a 0-byte file, or kind and size), width, "
                   "height, and for a header also bits, compression, colors and rowOrder");
}

int InfoCommand::execute(const Context& context) {
    const std::optional<image::BmpInfo> header =
        image::ReadBmpFileInfo(PictureFile(m_picture, context.environment));
    std::ostream& out = context.out;
    const std::string name =
        m_picture == StandardInputPicture ? "standard input" : util::FullPath(m_picture);
    if (m_json) {
        PrintJson(out, name, header);
        return ExitSuccess;
    }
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
