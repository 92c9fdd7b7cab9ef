#pragma once

#include "cli/command.h"
#include "cli/list_options.h"

#include <string>

namespace cli {

// convert PICTURE.bmp [-o MAP.xml] [list options] [--quiet] [--sync] [--stats]: writes the map
// document that the window saves after a Start in a fresh window, as it is scanned, so that only
// the picture and a small piece of text are ever held.
class ConvertCommand : public Command {
public:
    explicit ConvertCommand(CLI::App& parent);

    int execute(const Context& context) override;

private:
    std::string m_picture;
    std::string m_output = "-";
    ListOptions m_lists;
    bool m_quiet = false;
    bool m_sync = false;
    bool m_stats = false;
};

} // namespace cli
