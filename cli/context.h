#pragma once

#include "cli/environment.h"

#include <ostream>

namespace cli {

// The streams and the environment that a command runs with.
struct Context {
    std::ostream& out;
    std::ostream& err;
    const Environment& environment;
};

} // namespace cli
