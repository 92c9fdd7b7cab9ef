#include "cli/environment.h"

#include "util/app_dir.h"

#include <unistd.h>

namespace cli {

Environment SystemEnvironment() {
    Environment environment;
    environment.appDir = util::AppDir();
    environment.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
    return environment;
}

} // namespace cli
