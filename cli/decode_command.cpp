#include "cli/decode_command.h"

#include "cli/exit_status.h"
#include "cli/output_target.h"
#include "cli/picture_input.h"
#include "cli/same_file.h"

namespace cli {

DecodeCommand::DecodeCommand(CLI::App& parent)
    : Command(parent, "decode", "Write the pixels of a BMP picture as read, as a binary PPM") {
    app()
        .add_option("picture", m_picture, "The BMP or PNG picture; - for standard input")
        ->required()
        ->type_name("PICTURE");
    app()
        .add_option("-o,--output", m_output, "The PPM file to write; - for standard output")
        ->required()
        ->type_name("PPM");
}

int DecodeCommand::execute(const Context& context) {
    RefuseOutputOverInput(m_picture, m_output);
    const image::Bitmap picture = LoadPictureWithPixels(m_picture, context.environment);
    OutputTarget output(m_output, context.out);
    output.write("P6\n" + std::to_string(picture.width()) + " " + std::to_string(picture.height()) +
                 "\n255\n");
    std::string row(static_cast<std::size_t>(picture.width()) * 3, '\0');
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint32_t* pixels = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t pixel = pixels[x];
            const auto at = static_cast<std::size_t>(x) * 3;
            row[at] = static_cast<char>(pixel & 0xFF);
            row[at + 1] = static_cast<char>((pixel >> 8) & 0xFF);
            row[at + 2] = static_cast<char>((pixel >> 16) & 0xFF);
        }
        output.write(row);
    }
    output.commit();
    return ExitSuccess;
}

} // namespace cli
