#pragma once

#include "cli/command.h"
#include "cli/list_options.h"
#include "cli/nearest_option.h"

#include <string>

namespace cli {

// snap PICTURE -o OUT --nearest D [list options]: the picture again (PNG, or 24-bit BMP by the
// name), each pixel that --nearest D matches by its nearest table colour repainted in that colour
// and every other pixel as it was, so that a paint program can take the matches in.
class SnapCommand : public Command {
public:
    explicit SnapCommand(CLI::App& parent);

    int execute(const Context& context) override;

private:
    std::string m_picture;
    std::string m_output;
    ListOptions m_lists;
    NearestOption m_nearest;
};

} // namespace cli
