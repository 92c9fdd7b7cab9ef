/*
 * Picks the folder the lists are read from and the one they are saved in; the user's folder is
 * created only when SaveFolder runs.
 */
#include "lists/list_folders.h"

#include "lists/list_store.h"
#include "util/data_folder.h"
#include "util/file_io.h"
#include "util/path_text.h"

#include <filesystem>
#include <stdexcept>

namespace lists {

namespace {

// Either file is enough; a name list alone does not count.
bool HoldsAList(const std::string& dir) {
    return util::FileExists(ItemListPath(dir)) || util::FileExists(ColorListPath(dir));
}

} // namespace

ListFolders ChooseListFolders(const std::string& appDir, const std::string& userDir) {
    if (util::FolderTakesNewFiles(appDir)) {
        return {appDir, appDir, false};
    }
    // With only a colour list beside the program, that is read and `userDir` written; with no list
    // in either folder, both are `userDir`.
    const bool readBeside = !HoldsAList(userDir) && HoldsAList(appDir);
    return {readBeside ? appDir : userDir, userDir, true};
}

ListFolders ListFoldersOf(const std::string& appDir) {
    return ChooseListFolders(appDir, util::UserDataFolder(ListFolderName));
}

std::string SaveFolder(const ListFolders& folders) {
    if (folders.userFolder) {
        std::error_code ec;
        // A folder already there sets no error.
        std::filesystem::create_directories(util::PathOf(folders.write), ec);
        if (ec) {
            throw std::runtime_error("Cannot create folder \"" + folders.write + "\". " +
                                     util::SystemReason(ec.value()));
        }
    }
    return folders.write;
}

} // namespace lists
