/*
 * Locates, reads, counts and writes the list files of one table. A reader builds a PendingSave
 * from the path it is given, asks it which file holds the current content, and reads that file; if
 * it does not exist, the result is the built-in defaults or, for the optional lists, nothing. The
 * functions that load a pair use one PendingSave for both files. WriteLineList replaces the file
 * at the path it is given and does not look at the record.
 */
#include "lists/list_store.h"

#include "lists/content_digest.h"
#include "lists/pending_save.h"
#include "util/atomic_file_writer.h"
#include "util/file_io.h"
#include "util/path_text.h"

#include <string_view>
#include <utility>

namespace lists {

// The parts are joined as plain text, so "data/" gives "data/listId.txt" but "data" would give
// "datalistId.txt".
std::string ItemListPath(const std::string& dir) {
    return dir + ItemListFileName;
}

std::string ColorListPath(const std::string& dir) {
    return dir + ColorListFileName;
}

// Only the folder of `itemPath` counts: "maps/listId.txt" gives "maps/ListName.txt", and a bare
// file name gives a path relative to the current folder.
std::string NameListPath(const std::string& itemPath) {
    return util::TextOf(util::PathOf(itemPath).parent_path() / NameListFileName);
}

std::string VariantListPath(const std::string& itemPath) {
    return util::TextOf(util::PathOf(itemPath).parent_path() / VariantListFileName);
}

std::string ListLockPath(const std::string& itemPath) {
    return util::TextOf(util::PathOf(itemPath).parent_path() / ListLockFileName);
}

namespace {

// The list at `path`, read through a save that ended part-way (see PendingSave).
Lines LoadListThrough(const PendingSave& pending, const std::string& path, Column defaults) {
    // A file the save creates is there already in its temporary file.
    const std::string file = pending.fileToRead(path);
    return util::FileExists(file) ? ReadListFile(file) : DefaultLines(defaults);
}

} // namespace

// The record is sought in the folder of `path` itself. For a colour list kept apart from its item
// list, LoadLists looks beside the item file instead.
Lines LoadList(const std::string& path, Column defaults) {
    return LoadListThrough(PendingSave(path), path, defaults);
}

namespace {

std::size_t CountFileLines(const std::string& file) {
    const util::FileDescriptor fd = util::OpenRegularFile(file);
    std::size_t count = 0;
    // The callback ignores the bytes of each line, so nothing but the count is kept from one piece
    // to the next.
    SplitFileLines(fd.get(), file, LineList::FilePieceBytes,
                   [&count](std::string_view) { ++count; });
    return count;
}

LineList ReadLines(const std::string& file) {
    const util::FileDescriptor fd = util::OpenRegularFile(file);
    return LineList::FromFile(fd.get(), file);
}

LineList LoadLineListThrough(const PendingSave& pending, const std::string& path, Column defaults) {
    const std::string file = pending.fileToRead(path);
    return util::FileExists(file) ? ReadLines(file) : LineList(DefaultLines(defaults));
}

} // namespace

std::size_t CountListLines(const std::string& path, Column defaults) {
    // The temporary PendingSave may end with this statement, as fileToRead returns its own string.
    const std::string file = PendingSave(path).fileToRead(path);
    return util::FileExists(file) ? CountFileLines(file) : DefaultLines(defaults).size();
}

std::size_t CountNameLines(const std::string& path) {
    const std::string file = PendingSave(path).fileToRead(path);
    return util::FileExists(file) ? CountFileLines(file) : 0;
}

LineListPair LoadLineLists(const std::string& itemPath, const std::string& colorPath) {
    const PendingSave pending(itemPath);
    LineList items = LoadLineListThrough(pending, itemPath, Column::Item);
    return {std::move(items), LoadLineListThrough(pending, colorPath, Column::Color)};
}

Lines LoadNames(const std::string& path) {
    const std::string file = PendingSave(path).fileToRead(path);
    return util::FileExists(file) ? ReadListFile(file) : Lines{};
}

Lines LoadVariantLines(const std::string& path) {
    return LoadNames(path); // both optional lists are read alike
}

ListPair LoadLists(const std::string& itemPath, const std::string& colorPath) {
    // The record lies beside the item file, wherever the colour file is.
    const PendingSave pending(itemPath);
    Lines items = LoadListThrough(pending, itemPath, Column::Item);
    return {std::move(items), LoadListThrough(pending, colorPath, Column::Color)};
}

namespace {

LoadedList ReadLineList(const std::string& path) {
    const util::FileDescriptor file = util::OpenRegularFile(path);
    LoadedList list;
    // FromFile reports through the pointer whether it read to the end.
    list.lines = LineList::FromFile(file.get(), path, LineList::FilePieceBytes, &list.whole);
    // From the same open file, so that a file replaced meanwhile cannot lend it its digest.
    list.digest = DigestOfFile(file.get(), path);
    return list;
}

} // namespace

LoadedList LoadLineList(const std::string& path, Column defaults) {
    const std::string file = PendingSave(path).fileToRead(path);
    if (!util::FileExists(file)) {
        // The missing digest tells the defaults from lines read from a file; no content was cut
        // off, so `whole` is true.
        return {LineList(DefaultLines(defaults)), true, std::nullopt};
    }
    return ReadLineList(file);
}

LoadedList LoadNameLineList(const std::string& path) {
    const std::string file = PendingSave(path).fileToRead(path);
    return util::FileExists(file) ? ReadLineList(file) : LoadedList{};
}

// Takes no lock and finishes no pending save; a writer calls FinishPendingSave beforehand, holding
// the list lock.
void WriteLineList(const std::string& path, const LineList& lines) {
    util::AtomicFileWriter writer(path);
    lines.writeFileBytes([&writer](std::string_view piece) { writer.write(piece); });
    // Reached only after the last piece is written: an exception from a write skips the
    // replacement.
    writer.commit();
}

} // namespace lists
