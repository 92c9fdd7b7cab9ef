#include "lists/list_store.h"

#include "util/file_io.h"

#include <utility>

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

ListPair LoadLists(const std::string& itemPath, const std::string& colorPath) {
    Lines items = LoadList(itemPath, Column::Item);
    return {std::move(items), LoadList(colorPath, Column::Color)};
}

void SaveLists(const std::string& dir, const ListPair& lists) {
    WriteListFile(ItemListPath(dir), lists.items);
    WriteListFile(ColorListPath(dir), lists.colors);
}

} // namespace lists
