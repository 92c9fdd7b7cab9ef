#include "cli/environment.h"

#include "lists/list_folders.h"
#include "util/app_dir.h"
#include "util/program_io.h"

namespace cli {

Environment SystemEnvironment() {
    Environment environment;
    environment.appDir = lists::ListFoldersOf(util::AppDir()).read;
    environment.errIsTerminal = util::StandardErrorIsTerminal();
    return environment;
}

} // namespace cli
