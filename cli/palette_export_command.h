#pragma once

#include "cli/command.h"
#include "cli/list_options.h"

#include <string>

namespace cli {

// palette export -o PALETTE.gpl|PALETTE.act|- [--format gpl|act] [--name NAME] [list options]:
// the table as a palette for paint programs, one entry per pair in list order, named by its item
// number and pair.
class PaletteExportCommand : public Command {
public:
    explicit PaletteExportCommand(CLI::App& palette);

    int execute(const Context& context) override;

private:
    std::string m_output;
    std::string m_format;
    std::string m_name;
    ListOptions m_lists;
};

} // namespace cli
