#pragma once

#include "util/file_io.h"

#include <chrono>
#include <functional>
#include <string>

namespace cli {

// What a run takes from the system around it, so that tests can set each part.
struct Environment {
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Where the list files are read from when no list option names them, as the window reads
    // them; ends in the separator.
    std::string appDir;
    // Where palette import writes the lists when no list option names them, as the window saves
    // them: beside the program while that folder can be written, else the user's list folder,
    // which the import creates. Ends in the separator; empty stands for `appDir`.
    std::string listSaveDir;
    // Whether standard error is a terminal; only then is a progress bar drawn.
    bool errIsTerminal = false;
    // Whether standard output is a regular file, which takes the document in larger pieces.
    bool outIsFile = false;
    Clock clock = [] { return std::chrono::steady_clock::now(); };
    // What the picture "-" reads: standard input, a pipe or a file.
    std::string standardInput = util::StandardInputName;
};

// This process's environment: the window's list folder, what standard error and standard output
// are, the steady clock.
Environment SystemEnvironment();

} // namespace cli
