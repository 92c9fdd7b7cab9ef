#pragma once

#include "cli/command.h"
#include "cli/list_options.h"
#include "reports/gimp_palette.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// palette import PALETTE.gpl [list options]: the two list files from a GIMP palette whose colour
// names start with item numbers (or that --first-item numbers in order), both written or neither.
// An Adobe colour table (PALETTE.act) gives colours only, which --first-item numbers.
class PaletteImportCommand : public Command {
public:
    explicit PaletteImportCommand(CLI::App& palette);

    int execute(const Context& context) override;

private:
    // The colours of the Adobe colour table m_palette, without names; refused without a first
    // item to number them from.
    std::vector<PaletteEntry> adobeColorTableEntries() const;

    std::string m_palette;
    std::optional<std::int32_t> m_firstItem;
    ListOptions m_lists;
};

} // namespace cli
