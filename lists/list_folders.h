#pragma once

#include <string>
#include <string_view>

namespace lists {

// Where the two list files are read at start and where they are saved. Both folders end in the
// separator.
struct ListFolders {
    std::string read;
    std::string write;
    // True when `write` is the user's own folder, which the first save creates.
    bool userFolder = false;
};

// The name of the user's folder for the lists, inside the user's data folder
// (util::UserDataFolder).
inline constexpr std::string_view ListFolderName = "tilvrane";

// The lists stay beside the program (`appDir`) while that folder can be written. Otherwise they
// are saved in `userDir`, and read from there once it holds a list file; until then list files
// beside the program are read, so that a table shipped with an installed copy seeds every user.
ListFolders ChooseListFolders(const std::string& appDir, const std::string& userDir);

// ChooseListFolders for this process, with the user's data folder of its environment:
// "$XDG_DATA_HOME/tilvrane/" or "~/.local/share/tilvrane/" on POSIX, "%APPDATA%\tilvrane\" on
// Windows.
ListFolders ListFoldersOf(const std::string& appDir);

// The folder a save writes into, created first when it is the user's folder and missing. Throws
// std::runtime_error naming the folder when it cannot be created.
std::string SaveFolder(const ListFolders& folders);

} // namespace lists
