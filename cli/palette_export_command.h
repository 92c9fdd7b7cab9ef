#pragma once

#include "cli/command.h"
#include "cli/list_options.h"

#include <string>

namespace cli {

// palette export -o PALETTE.gpl|PALETTE.act [list options]: the table as a palette for paint
// programs, one entry per pair in list order, named by its item number and pair.
class PaletteExportCommand : public Command {
public:
    explicit PaletteExportCommand(CLI::App& palette);

    int execute(const Context& context) override;

private:
    std::string m_output;
    ListOptions m_lists;
};

} // namespace cli
