#pragma once

#include "reports/list_paths.h"

#include <CLI/CLI.hpp>

#include <string>

namespace cli {

// Where the lists are read without list options, naming the user's list folder of this system.
std::string WhereListsAre();

// The options that choose the list files: --lists DIR (its "listId.txt" and "ListColor.txt"), or
// --items FILE together with --colors FILE. Without them the files beside the program are read,
// as the window does.
class ListOptions {
public:
    void addTo(CLI::App& command);

    // The files chosen, with `appDir` (ending in the separator) standing for the program's folder.
    ListPaths paths(const std::string& appDir) const;
    // The files a command that writes the lists replaces: the files chosen, or without options
    // those in `saveDir` (see Environment::listSaveDir), which is created when missing.
    ListPaths savePaths(const std::string& appDir, const std::string& saveDir) const;

private:
    std::string m_dir;
    std::string m_items;
    std::string m_colors;
    const CLI::Option* m_itemsOption = nullptr;
};

} // namespace cli
