#include "lists/list_folders.h"

#include "lists/list_store.h"
#include "util/file_io.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace lists {

namespace {

std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

bool HoldsAList(const std::string& dir) {
    return util::FileExists(ItemListPath(dir)) || util::FileExists(ColorListPath(dir));
}

const char* PasswordHome() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr ? entry->pw_dir : nullptr;
}

} // namespace

std::string UserListFolder(const char* xdgDataHome, const char* home) {
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return WithSlash(xdgDataHome) + "tilvrane/";
    }
    return WithSlash(home != nullptr ? home : "") + ".local/share/tilvrane/";
}

ListFolders ChooseListFolders(const std::string& appDir, const std::string& userDir) {
    // Writing a file into a folder takes write and search permission on it.
    if (::access(appDir.c_str(), W_OK | X_OK) == 0) {
        return {appDir, appDir, false};
    }
    const bool readBeside = !HoldsAList(userDir) && HoldsAList(appDir);
    return {readBeside ? appDir : userDir, userDir, true};
}

ListFolders ListFoldersOf(const std::string& appDir) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        home = PasswordHome();
    }
    return ChooseListFolders(appDir, UserListFolder(std::getenv("XDG_DATA_HOME"), home));
}

std::string SaveFolder(const ListFolders& folders) {
    if (folders.userFolder) {
        std::error_code ec;
        std::filesystem::create_directories(folders.write, ec);
        if (ec) {
            throw std::runtime_error("Cannot create folder \"" + folders.write + "\". " +
                                     util::SystemReason(ec.value()));
        }
    }
    return folders.write;
}

} // namespace lists
