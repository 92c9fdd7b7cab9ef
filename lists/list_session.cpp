#include "lists/list_session.h"

#include "lists/list_store.h"
#include "util/file_io.h"

#include <future>
#include <utility>

namespace lists {

void ListSession::load(ListFolders folders, const Take& takeItems, const Take& takeColors) {
    m_folders = std::move(folders);
    std::future<LineList> colors =
        std::async(std::launch::async, [path = ColorListPath(m_folders.read)] {
            return LoadLineList(path, Column::Color);
        });
    takeItems(LoadLineList(ItemListPath(m_folders.read), Column::Item));
    m_items = Replace::Yes;
    takeColors(colors.get());
    m_colors = Replace::Yes;
}

void ListSession::save(const LineList& items, const LineList& colors, const Consent& consent) {
    const std::string dir = SaveFolder(m_folders);
    if (mayReplace(m_items, ItemListPath(m_folders.read), consent)) {
        WriteLineList(ItemListPath(dir), items);
    }
    if (mayReplace(m_colors, ColorListPath(m_folders.read), consent)) {
        WriteLineList(ColorListPath(dir), colors);
    }
}

bool ListSession::mayReplace(Replace& replace, const std::string& readPath,
                             const Consent& consent) {
    if (replace == Replace::Ask && !util::FileExists(readPath)) {
        replace = Replace::Yes;
    }
    if (replace == Replace::Ask) {
        replace = consent(readPath) ? Replace::Yes : Replace::No;
    }
    return replace == Replace::Yes;
}

} // namespace lists
