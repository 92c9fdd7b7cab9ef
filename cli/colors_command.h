#pragma once

#include "cli/command.h"
#include "cli/list_options.h"
#include "cli/nearest_option.h"
#include "cli/transparent_option.h"

#include <cstddef>
#include <optional>
#include <string>

namespace cli {

// colors PICTURE [list options] [--csv | --json] [--limit N] [--mask OUT.png]
// [--transparent convert|skip] [--nearest D]: every distinct colour of the picture (or the N with
// the most pixels) with its pixel count, first position and item, or the nearest table colour when
// it has none, and with D the item of that colour when it lies within D; what its fully
// transparent pixels become goes to standard error.
class ColorsCommand : public Command {
public:
    explicit ColorsCommand(CLI::App& parent);

    int execute(const Context& context) override;

private:
    std::string m_picture;
    ListOptions m_lists;
    bool m_csv = false;
    bool m_json = false;
    std::optional<std::size_t> m_limit;
    std::string m_mask;
    TransparentOption m_transparent;
    NearestOption m_nearest;
};

} // namespace cli
