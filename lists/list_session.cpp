/*
 * Reads the lists at start and writes them back, keeping for each file a standing and a stamp that
 * decide whether a save has to ask first. Loading stamps the files in the save folder but reads
 * from the read folder, which may be another one. Both forms of save end in saveList, once per
 * list, under one lock. Loading comes first, as it sets the folders.
 */
#include "lists/list_session.h"

#include "lists/list_store.h"
#include "util/file_lock.h"

#include <future>
#include <optional>
#include <utility>

namespace lists {

void ListSession::load(ListFolders folders, const Take& takeItems, const Take& takeColors,
                       const Take& takeNames) {
    m_folders = std::move(folders);
    // Back to NotRead first, so that when a read below throws, the lists not reached stay in doubt
    // and a save asks before replacing their files.
    m_items = {};
    m_colors = {};
    m_names = {};
    // Stamped before reading, so that a change made while the lists are read shows at the save.
    const FileStamp itemStamp = StampOf(ItemListPath(m_folders.write));
    const FileStamp colorStamp = StampOf(ColorListPath(m_folders.write));
    const FileStamp nameStamp = StampOf(NameListPath(m_folders.write));
    // Only the reading runs on the other thread; both lists are handed over on this one. If the
    // item read throws, the future's destructor still waits for this task to end.
    std::future<LoadedList> colors =
        std::async(std::launch::async, [path = ColorListPath(m_folders.read)] {
            return LoadLineList(path, Column::Color);
        });
    LoadedList items = LoadLineList(ItemListPath(m_folders.read), Column::Item);
    m_items = {items.whole ? Standing::Known : Standing::ReadShort, itemStamp};
    takeItems(std::move(items.lines));
    LoadedList colorList = colors.get();
    m_colors = {colorList.whole ? Standing::Known : Standing::ReadShort, colorStamp};
    takeColors(std::move(colorList.lines));
    LoadedList names = LoadNameLineList(NameListPath(m_folders.read));
    m_names = {names.whole ? Standing::Known : Standing::ReadShort, nameStamp};
    if (takeNames) {
        takeNames(std::move(names.lines));
    }
}

void ListSession::save(const LineList& items, const LineList& colors, const Consent& consent) {
    saveAll(items, colors, nullptr, consent);
}

void ListSession::save(const LineList& items, const LineList& colors, const LineList& names,
                       const Consent& consent) {
    saveAll(items, colors, &names, consent);
}

void ListSession::saveAll(const LineList& items, const LineList& colors, const LineList* names,
                          const Consent& consent) {
    // Comes before the lock, whose file lies in this folder.
    const std::string dir = SaveFolder(m_folders);
    // The converter's palette import, or another window, may be writing the lists meanwhile.
    const util::FileLock lock(ListLockPath(ItemListPath(dir)));
    saveList(m_items, ItemListPath(dir), items, consent);
    saveList(m_colors, ColorListPath(dir), colors, consent);
    const std::string namePath = NameListPath(dir);
    // Lists without names leave the folder as they found it.
    if (names && (!names->empty() || StampOf(namePath).exists)) {
        saveList(m_names, namePath, *names, consent);
    }
}

void ListSession::saveList(ListFile& file, const std::string& path, const LineList& lines,
                           const Consent& consent) {
    if (file.standing == Standing::Refused) {
        return;
    }
    const FileStamp now = StampOf(path);
    std::optional<Doubt> doubt;
    if (file.standing == Standing::NotRead) {
        doubt = Doubt::NotRead;
    } else if (file.standing == Standing::ReadShort) {
        doubt = Doubt::ReadShort;
    } else if (now != file.stamp) {
        doubt = Doubt::Changed;
    }
    // A missing file is written without asking, whatever the doubt. A refusal is remembered, so
    // later saves return at the top.
    if (doubt && now.exists && !consent({path, *doubt, lines.size()})) {
        file.standing = Standing::Refused;
        return;
    }
    WriteLineList(path, lines);
    // Not reached when the write throws, so the old standing and stamp remain. After a success the
    // next save asks only if the file has changed from this new stamp.
    file = {Standing::Known, StampOf(path)};
}

} // namespace lists
