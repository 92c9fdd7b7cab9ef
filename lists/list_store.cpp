#include "lists/list_store.h"

#include "lists/content_digest.h"
#include "util/atomic_file_writer.h"
#include "util/file_io.h"
#include "util/path_text.h"

#include <string_view>
#include <utility>

namespace lists {

std::string ItemListPath(const std::string& dir) {
    return dir + ItemListFileName;
}

std::string ColorListPath(const std::string& dir) {
    return dir + ColorListFileName;
}

std::string NameListPath(const std::string& itemPath) {
    return util::TextOf(util::PathOf(itemPath).parent_path() / NameListFileName);
}

std::string ListLockPath(const std::string& itemPath) {
    return util::TextOf(util::PathOf(itemPath).parent_path() / ListLockFileName);
}

Lines LoadList(const std::string& path, Column defaults) {
    return util::FileExists(path) ? ReadListFile(path) : DefaultLines(defaults);
}

Lines LoadNames(const std::string& path) {
    return util::FileExists(path) ? ReadListFile(path) : Lines{};
}

ListPair LoadLists(const std::string& itemPath, const std::string& colorPath) {
    Lines items = LoadList(itemPath, Column::Item);
    return {std::move(items), LoadList(colorPath, Column::Color)};
}

namespace {

LoadedList ReadLineList(const std::string& path) {
    const util::FileDescriptor file = util::OpenRegularFile(path);
    LoadedList list;
    list.lines = LineList::FromFile(file.get(), path, LineList::FilePieceBytes, &list.whole);
    // From the same open file, so that a file replaced meanwhile cannot lend it its digest.
    list.digest = DigestOfFile(file.get(), path);
    return list;
}

} // namespace

LoadedList LoadLineList(const std::string& path, Column defaults) {
    if (!util::FileExists(path)) {
        return {LineList(DefaultLines(defaults)), true, std::nullopt};
    }
    return ReadLineList(path);
}

LoadedList LoadNameLineList(const std::string& path) {
    return util::FileExists(path) ? ReadLineList(path) : LoadedList{};
}

void WriteLineList(const std::string& path, const LineList& lines) {
    util::AtomicFileWriter writer(path);
    lines.writeFileBytes([&writer](std::string_view piece) { writer.write(piece); });
    writer.commit();
}

} // namespace lists
