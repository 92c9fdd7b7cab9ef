#pragma once

#include <string>

namespace lists {

// Where the two list files are read at start and where they are saved. Both folders end in '/'.
struct ListFolders {
    std::string read;
    std::string write;
    // True when `write` is the user's own folder, which the first save creates.
    bool userFolder = false;
};

// The user's folder for the lists: "$XDG_DATA_HOME/tilvrane/", or "<home>/.local/share/tilvrane/"
// when XDG_DATA_HOME is unset, empty or not absolute. Either argument may be null.
std::string UserListFolder(const char* xdgDataHome, const char* home);

// The lists stay beside the program (`appDir`) while that folder can be written. Otherwise they
// are saved in `userDir`, and read from there once it holds a list file; until then list files
// beside the program are read, so that a table shipped with an installed copy seeds every user.
ListFolders ChooseListFolders(const std::string& appDir, const std::string& userDir);

// ChooseListFolders for this process: its environment, and the home folder from the password
// database when HOME is unset.
ListFolders ListFoldersOf(const std::string& appDir);

// The folder a save writes into, created first when it is the user's folder and missing. Throws
// std::runtime_error naming the folder when it cannot be created.
std::string SaveFolder(const ListFolders& folders);

} // namespace lists
