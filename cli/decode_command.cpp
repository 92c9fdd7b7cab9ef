#include "cli/decode_command.h"

#include "cli/exit_status.h"
#include "cli/output_target.h"
#include "cli/picture_input.h"
#include "cli/same_file.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace cli {

namespace {

// Pixels written at a time: 768 KiB of output.
constexpr std::size_t PiecePixels = std::size_t{1} << 18;

} // namespace

DecodeCommand::DecodeCommand(CLI::App& parent)
    : Command(parent, "decode",
              "Write the pixels of a BMP or PNG picture as read, as a binary PPM") {
    addPictureArgument(m_picture);
    app()
        .add_option("-o,--output", m_output, "The PPM file to write; - for standard output")
        ->required()
        ->type_name("PPM");
}

int DecodeCommand::execute(const Context& context) {
    RefuseOutputOverInput(m_picture, m_output, context.environment.standardInput);
    const image::Bitmap picture = LoadPictureWithPixels(m_picture, context.environment);
    OutputTarget output(m_output, context.out);
    output.write("P6\n" + std::to_string(picture.width()) + " " + std::to_string(picture.height()) +
                 "\n255\n");
    // The rows lie one after another, so the pixels go out in pieces of a fixed size whatever the
    // shape: a write per row would cost a system call per pixel of a tall picture, and a whole row
    // of a wide one as much memory again.
    const std::uint32_t* pixels = picture.constBits();
    const std::size_t count =
        static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
    std::string piece(PiecePixels * 3, '\0');
    for (std::size_t first = 0; first < count; first += PiecePixels) {
        const std::size_t length = std::min(PiecePixels, count - first);
        char* out = piece.data();
        for (std::size_t i = 0; i < length; ++i, out += 3) {
            const std::uint32_t pixel = pixels[first + i];
            out[0] = static_cast<char>(pixel & 0xFF);
            out[1] = static_cast<char>((pixel >> 8) & 0xFF);
            out[2] = static_cast<char>((pixel >> 16) & 0xFF);
        }
        output.write(std::string_view(piece.data(), length * 3));
    }
    output.commit();
    return ExitSuccess;
}

} // namespace cli
