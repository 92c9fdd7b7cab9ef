#include "cli/info_command.h"

#include "cli/exit_status.h"
#include "cli/picture_input.h"
#include "image/bmp_file.h"
#include "util/file_io.h"

namespace cli {

InfoCommand::InfoCommand(CLI::App& parent)
    : Command(parent, "info", "Show the header of a BMP picture as the program reads it") {
    app()
        .add_option("picture", m_picture, "The BMP picture; - for standard input")
        ->required()
        ->type_name("PICTURE");
}

int InfoCommand::execute(const Context& context) {
    const std::optional<image::BmpInfo> header =
        image::ReadBmpFileInfo(PictureFile(m_picture, context.environment));
    std::ostream& out = context.out;
    const std::string name =
        m_picture == StandardInputPicture ? "standard input" : util::FullPath(m_picture);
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
