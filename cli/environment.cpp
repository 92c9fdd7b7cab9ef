#include "cli/environment.h"

#include "lists/list_folders.h"
#include "util/app_dir.h"

#include <unistd.h>

namespace cli {

Environment SystemEnvironment() {
    Environment environment;
    environment.appDir = lists::ListFoldersOf(util::AppDir()).read;
    environment.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
    return environment;
}

} // namespace cli
