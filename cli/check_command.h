#pragma once

#include "cli/command.h"
#include "cli/list_options.h"

namespace cli {

// check [list options] [--json]: reports the problems of the lists before a run; exits with 1 when
// there are any.
class CheckCommand : public Command {
public:
    explicit CheckCommand(CLI::App& parent);

    int execute(const Context& context) override;

private:
    ListOptions m_lists;
    bool m_json = false;
};

} // namespace cli
