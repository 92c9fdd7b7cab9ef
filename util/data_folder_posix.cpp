/*
 * Builds the user's data folder from the environment and the password database, leaving the choice
 * between XDG_DATA_HOME and the home folder to XdgDataFolder, and asks the system whether a folder
 * takes new files.
 */
#include "util/data_folder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace util {

namespace {

const char* PasswordHome() {
    // The result points into storage that a later getpwuid may overwrite, so UserDataFolder uses
    // it at once.
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr ? entry->pw_dir : nullptr;
}

} // namespace

std::string UserDataFolder(std::string_view name) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        home = PasswordHome();
    }
    return XdgDataFolder(std::getenv("XDG_DATA_HOME"), home, name);
}

std::string UserDataFolderText(std::string_view name) {
    const std::string folder(name);
    return "$XDG_DATA_HOME/" + folder + "/ (~/.local/share/" + folder +
           "/ when XDG_DATA_HOME is unset)";
}

bool FolderTakesNewFiles(const std::string& dir) {
    // Writing a file into a folder takes write and search permission on it.
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

} // namespace util
