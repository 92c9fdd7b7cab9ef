#pragma once

#include "cli/command.h"

#include <string>

namespace cli {

// decode PICTURE.bmp -o OUT.ppm: the pixels exactly as the program reads them, as a binary PPM
// (P6), so that a map maker can see what the conversion sees.
class DecodeCommand : public Command {
public:
    explicit DecodeCommand(CLI::App& parent);

    int execute(const Context& context) override;

private:
    std::string m_picture;
    std::string m_output;
};

} // namespace cli
