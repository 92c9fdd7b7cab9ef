/*
 * Defines the options that choose the list files and turns the parsed result into paths. addTo has
 * to run before parsing, and the paths are worth asking for after it. A pair of files named one by
 * one comes first, then a named folder, then the program's folder or the save folder.
 */
#include "cli/list_options.h"

#include "lists/list_folders.h"
#include "util/data_folder.h"
#include "util/file_io.h"
#include "util/path_text.h"

namespace cli {

namespace {

// The folder check of --lists, made through the program's own file calls, which take any name on
// every system (the parser's own check reads names in Windows' narrow character set).
std::string CheckListFolder(const std::string& dir) {
    // CLI11 takes an empty result as acceptance and any other text as the error to show.
    if (util::IsFolder(dir)) {
        return {};
    }
    const std::string problem =
        util::FileExists(dir) ? "Directory is actually a file: " : "Directory does not exist: ";
    return problem + dir;
}

} // namespace

std::string WhereListsAre() {
    return "Without --lists or --items the window's lists are read: beside the program when its "
           "folder can be written; otherwise from " +
           util::UserDataFolderText(lists::ListFolderName) +
           " once it holds a list file, and from beside the program until then.";
}

// CLI11 keeps references to the members, so this object must stay in place until parsing is done.
// The footer is put before the one the command already has, so a command's own footer must be set
// earlier.
void ListOptions::addTo(CLI::App& command) {
    auto* dir = command
                    .add_option("--lists", m_dir,
                                "Folder holding listId.txt and ListColor.txt (default: the "
                                "window's lists)")
                    ->type_name("DIR")
                    ->check(CLI::Validator(CheckListFolder, ""));
    auto* items =
        command.add_option("--items", m_items, "Item-number list file")->type_name("FILE");
    auto* colors = command.add_option("--colors", m_colors, "Colour list file")->type_name("FILE");
    // Each file option requires the other, so paths() can test --items alone.
    items->needs(colors)->excludes(dir);
    colors->needs(items)->excludes(dir);
    m_itemsOption = items;
    command.footer("A list file missing from the program's list folder stands for the eleven "
                   "built-in pairs; files named by --lists, --items or --colors must exist.\n" +
                   command.get_footer());
}

ListPaths ListOptions::paths(const std::string& appDir) const {
    if (m_itemsOption != nullptr && m_itemsOption->count() > 0) {
        return {m_items, m_colors, true};
    }
    // The last member tells whether an option chose the files.
    const std::string dir = util::EndingInSeparator(m_dir.empty() ? appDir : m_dir);
    return {lists::ItemListPath(dir), lists::ColorListPath(dir), !m_dir.empty()};
}

ListPaths ListOptions::savePaths(const std::string& appDir, const std::string& saveDir) const {
    if ((m_itemsOption != nullptr && m_itemsOption->count() > 0) || !m_dir.empty() ||
        saveDir.empty()) {
        return paths(appDir);
    }
    // No option was given on this path, so the save folder simply takes the place of the program's
    // folder.
    return paths(lists::SaveFolder({saveDir, saveDir, true}));
}

} // namespace cli
