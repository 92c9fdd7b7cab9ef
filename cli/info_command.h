#pragma once

#include "cli/command.h"

#include <string>

namespace cli {

// info PICTURE.bmp [--json]: what the headers of a BMP say, as the decoder reads them.
class InfoCommand : public Command {
public:
    explicit InfoCommand(CLI::App& parent);

    int execute(const Context& context) override;

private:
    std::string m_picture;
    bool m_json = false;
};

} // namespace cli
