#include "lists/list_store.h"

#include "util/file_io.h"

namespace lists {

std::string ItemListPath(const std::string& dir) {
    return dir + ItemListFileName;
}

std::string ColorListPath(const std::string& dir) {
    return dir + ColorListFileName;
}

Lines LoadList(const std::string& path, Column defaults) {
    return util::FileExists(path) ? ReadListFile(path) : DefaultLines(defaults);
}

void LoadLists(const std::string& dir, ListPair& into) {
    into.items = LoadList(ItemListPath(dir), Column::Item);
    into.colors = LoadList(ColorListPath(dir), Column::Color);
}

void SaveLists(const std::string& dir, const ListPair& lists) {
    WriteListFile(ItemListPath(dir), lists.items);
    WriteListFile(ColorListPath(dir), lists.colors);
}

} // namespace lists
