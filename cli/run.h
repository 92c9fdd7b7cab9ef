#pragma once

#include "cli/environment.h"

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Runs tilvrane-cli on `args`, the command-line arguments without the program's name. Documents,
// pictures and reports go to `out`; messages, the progress bar and statistics to `err`. Returns
// the exit status: 0 done, 1 failed (or `check` found problems), 2 wrong usage.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const Environment& environment);

// The same in this process's environment (see SystemEnvironment).
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace cli
