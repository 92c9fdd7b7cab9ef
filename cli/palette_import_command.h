#pragma once

#include "cli/command.h"
#include "cli/list_options.h"

#include <cstdint>
#include <optional>
#include <string>

namespace cli {

// palette import PALETTE.gpl [list options]: the two list files from a GIMP palette whose colour
// names start with item numbers (or that --first-item numbers in order), both written or neither.
class PaletteImportCommand : public Command {
public:
    explicit PaletteImportCommand(CLI::App& palette);

    int execute(const Context& context) override;

private:
    std::string m_palette;
    std::optional<std::int32_t> m_firstItem;
    ListOptions m_lists;
};

} // namespace cli
