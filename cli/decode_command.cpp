#include "cli/decode_command.h"

#include "cli/exit_status.h"
#include "cli/output_target.h"
#include "cli/picture_input.h"

#include <string>
#include <string_view>

namespace cli {

namespace {

// A whole number of pixels, about 1 MiB.
constexpr std::size_t PieceBytes = 3 << 18;

} // namespace

DecodeCommand::DecodeCommand(CLI::App& parent)
    : Command(parent, "decode", "Write the pixels of a BMP picture as read, as a binary PPM") {
    app().add_option("picture", m_picture, "The BMP picture")->required()->type_name("PICTURE");
    app()
        .add_option("-o,--output", m_output, "The PPM file to write; - for standard output")
        ->required()
        ->type_name("PPM");
}

int DecodeCommand::execute(const Context& context) {
    const image::Bitmap picture = LoadPictureWithPixels(m_picture);
    OutputTarget output(m_output, context.out);
    output.write("P6\n" + std::to_string(picture.width()) + " " + std::to_string(picture.height()) +
                 "\n255\n");
    // Pixels go out in pieces of a fixed size whatever the shape: a write per row would cost a
    // system call per pixel of a tall picture, and a whole row of a wide one as much memory again.
    std::string piece(PieceBytes, '\0');
    std::size_t used = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint32_t* pixels = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            if (used == PieceBytes) {
                output.write(piece);
                used = 0;
            }
            const std::uint32_t pixel = pixels[x];
            piece[used] = static_cast<char>(pixel & 0xFF);
            piece[used + 1] = static_cast<char>((pixel >> 8) & 0xFF);
            piece[used + 2] = static_cast<char>((pixel >> 16) & 0xFF);
            used += 3;
        }
    }
    output.write(std::string_view(piece).substr(0, used));
    output.commit();
    return ExitSuccess;
}

} // namespace cli
