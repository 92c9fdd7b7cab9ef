/*
 * Collects what a run needs from the process: one lookup from the program's folder gives both list
 * folders, while the clock and standard input keep their defaults.
 */
#include "cli/environment.h"

#include "lists/list_folders.h"
#include "util/app_dir.h"
#include "util/program_io.h"

namespace cli {

Environment SystemEnvironment() {
    Environment environment;
    const lists::ListFolders folders = lists::ListFoldersOf(util::AppDir());
    environment.appDir = folders.read;
    environment.listSaveDir = folders.write;
    environment.errIsTerminal = util::StandardErrorIsTerminal();
    environment.outIsFile = util::StandardOutputIsFile();
    return environment;
}

} // namespace cli
