#include "cli/interrupt_cleanup.h"
#include "cli/run.h"
#include "util/program_io.h"

#include <iostream>

int main(int argc, char** argv) {
    // The document goes out in large pieces; C stdio has no part in it.
    std::ios::sync_with_stdio(false);
    util::PrepareStandardStreams();
    cli::InstallInterruptCleanup();
    return cli::run(util::ProgramArguments(argc, argv), std::cout, std::cerr);
}
