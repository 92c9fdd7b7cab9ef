#pragma once

namespace cli {

// The exit statuses of tilvrane-cli.
enum ExitStatus : int {
    ExitSuccess = 0,
    ExitFailure = 1, // the run failed, or `check` found problems
    ExitUsage = 2,   // the arguments were wrong
};

} // namespace cli
