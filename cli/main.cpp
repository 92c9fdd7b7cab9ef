#include "cli/interrupt_cleanup.h"
#include "cli/run.h"

#include <fcntl.h>
#include <iostream>
#include <string>
#include <vector>

namespace {

// A standard stream that the caller closed is opened on /dev/null for reading: no file the
// program opens can take its number, and writing to it fails as it should.
void OccupyClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1) {
            ::open("/dev/null", O_RDONLY);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    OccupyClosedStandardStreams();
    // The document goes out in large pieces; C stdio has no part in it.
    std::ios::sync_with_stdio(false);
    cli::InstallInterruptCleanup();
    return cli::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
