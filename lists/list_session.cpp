/*
 * Reads a table of list files and later replaces them together, remembering for each file a
 * standing, a stamp and a digest. load fills these records; a save compares them with the disk
 * through plan, asks once if a file is in doubt, and hands what remains to replaceAll, which
 * renews the records. Folder, lock, pending save, plan, question and replacement must keep that
 * order, since each step relies on the one before.
 */
#include "lists/list_session.h"

#include "lists/content_digest.h"
#include "lists/list_store.h"
#include "lists/pending_save.h"
#include "util/atomic_file_writer.h"
#include "util/file_lock.h"

#include <future>
#include <memory>
#include <utility>

namespace lists {

void ListSession::load(ListFolders folders, const Take& takeItems, const Take& takeColors,
                       const Take& takeNames, const Take& takeVariants) {
    m_folders = std::move(folders);
    // Back to NotRead first: if a read below throws, the lists not reached keep that standing, and
    // a later save asks before replacing their files.
    m_items = {};
    m_colors = {};
    m_names = {};
    m_variants = {};
    // Stamped before reading, so that a change made while the lists are read shows at the save.
    const FileStamp itemStamp = StampOf(ItemListPath(m_folders.write));
    const FileStamp colorStamp = StampOf(ColorListPath(m_folders.write));
    const FileStamp nameStamp = StampOf(NameListPath(m_folders.write));
    const FileStamp variantStamp = StampOf(VariantListPath(m_folders.write));
    // The task owns its copy of the path. If reading the items throws, the future's destructor
    // waits for this thread before load is left.
    std::future<LoadedList> colors =
        std::async(std::launch::async, [path = ColorListPath(m_folders.read)] {
            return LoadLineList(path, Column::Color);
        });
    LoadedList items = LoadLineList(ItemListPath(m_folders.read), Column::Item);
    m_items = {items.whole ? Standing::Known : Standing::ReadShort, itemStamp, items.digest};
    takeItems(std::move(items.lines));
    // An exception from the colour thread is rethrown here, after the items were recorded and
    // taken.
    LoadedList colorList = colors.get();
    m_colors = {colorList.whole ? Standing::Known : Standing::ReadShort, colorStamp,
                colorList.digest};
    takeColors(std::move(colorList.lines));
    // If this throws, items and colours stay recorded, while names and variants both remain
    // NotRead.
    LoadedList names = LoadNameLineList(NameListPath(m_folders.read));
    m_names = {names.whole ? Standing::Known : Standing::ReadShort, nameStamp, names.digest};
    if (takeNames) {
        takeNames(std::move(names.lines));
    }
    LoadedList variants = LoadNameLineList(VariantListPath(m_folders.read));
    m_variants = {variants.whole ? Standing::Known : Standing::ReadShort, variantStamp,
                  variants.digest};
    if (takeVariants) {
        takeVariants(std::move(variants.lines));
    }
}

bool ListSession::save(const LineList& items, const LineList& colors, const Consent& consent) {
    return saveAll(items, colors, nullptr, nullptr, consent);
}

bool ListSession::save(const LineList& items, const LineList& colors, const LineList& names,
                       const Consent& consent) {
    return saveAll(items, colors, &names, nullptr, consent);
}

bool ListSession::save(const LineList& items, const LineList& colors, const LineList& names,
                       const LineList& variants, const Consent& consent) {
    return saveAll(items, colors, &names, &variants, consent);
}

bool ListSession::saveAll(const LineList& items, const LineList& colors, const LineList* names,
                          const LineList* variants, const Consent& consent) {
    const std::string dir = SaveFolder(m_folders);
    // The converter's palette import, or another window, may be writing the lists meanwhile.
    const util::FileLock lock(ListLockPath(ItemListPath(dir)));
    // Done under the lock and before plan looks at the files, so that stamps and digests describe
    // what this step leaves behind.
    FinishPendingSave(ItemListPath(dir));
    std::vector<Planned> files;
    const auto add = [&files](ListFile& file, const std::string& path, const LineList& lines) {
        if (std::optional<Planned> planned = plan(file, path, lines)) {
            files.push_back(std::move(*planned));
        }
    };
    add(m_items, ItemListPath(dir), items);
    add(m_colors, ColorListPath(dir), colors);
    // Lists without names or variants leave the folder as they found it.
    const auto addOptional = [&add](ListFile& file, const std::string& path,
                                    const LineList* lines) {
        // An empty list still replaces a file that exists; otherwise names the user removed would
        // stay on disk beside the new items.
        if (lines && (!lines->empty() || StampOf(path).exists)) {
            add(file, path, *lines);
        }
    };
    addOptional(m_names, NameListPath(dir), names);
    addOptional(m_variants, VariantListPath(dir), variants);
    Question question;
    for (const Planned& file : files) {
        if (file.doubt) {
            question.files.push_back({file.path, *file.doubt, file.lines->size()});
        }
    }
    // The lock stays held while the question is open, so the plans are still those of this save
    // when the answer comes. Without doubts `consent` is not called.
    if (!question.files.empty() && !consent(question)) {
        return false;
    }
    replaceAll(ItemListPath(dir), files);
    return true;
}

std::optional<ListSession::Planned> ListSession::plan(ListFile& file, const std::string& path,
                                                      const LineList& lines) {
    const FileStamp now = StampOf(path);
    const std::uint64_t wanted = DigestOfListFile(lines);
    const std::optional<std::uint64_t> there =
        now.exists ? DigestOfFile(path) : std::optional<std::uint64_t>();
    // An absent or unreadable file has no digest and so never matches. A match makes even a
    // NotRead or ReadShort file Known, because its content is now certain.
    if (there == wanted) {
        // Nothing to write, and nothing to lose.
        file = {Standing::Known, now, there};
        return std::nullopt;
    }
    // Holds pointers to the session's record and the caller's list, so a plan must not outlive the
    // save that made it.
    Planned planned{&file, path, &lines, wanted, std::nullopt};
    if (!now.exists) {
        return planned;
    }
    // Standing goes before the stamp: a file not read, or read in part, is in doubt even if nobody
    // touched it. For a Known file, a new stamp with the old digest raises no doubt, but a new
    // stamp on a file that cannot be read does.
    if (file.standing == Standing::NotRead) {
        planned.doubt = Doubt::NotRead;
    } else if (file.standing == Standing::ReadShort) {
        planned.doubt = Doubt::ReadShort;
    } else if (now != file.stamp && (!there || there != file.digest)) {
        // Written again with the bytes it had is no change.
        planned.doubt = Doubt::Changed;
    }
    return planned;
}

void ListSession::replaceAll(const std::string& itemPath, const std::vector<Planned>& files) {
    // Every new file is whole before the first one is put in place, so that a failure on the way
    // leaves the old table; the last one waits for the folder, which records every name.
    std::vector<std::unique_ptr<util::AtomicFileWriter>> writers;
    // Plain pointers into `writers`; they stay valid as that vector grows because each writer has
    // its own allocation.
    std::vector<util::AtomicFileWriter*> order;
    for (const Planned& file : files) {
        // Counted before the push: with three files the sizes are 0, 1 and 2, and only 2 + 1
        // equals 3.
        const bool last = writers.size() + 1 == files.size();
        writers.push_back(std::make_unique<util::AtomicFileWriter>(
            file.path, last ? util::Durability::Synced : util::Durability::SyncedContent));
        util::AtomicFileWriter& writer = *writers.back();
        file.lines->writeFileBytes([&writer](std::string_view piece) { writer.write(piece); });
        writer.complete();
        order.push_back(&writer);
    }
    // Empty when every file already held its bytes; there is nothing to commit then.
    if (files.empty()) {
        return;
    }
    // Index i fits `files` because `order` was filled in the same sequence. The fresh stamp and
    // digest keep the next save from taking this one for another program's change.
    CommitTogether(itemPath, order, [&files](std::size_t i) {
        *files[i].file = {Standing::Known, StampOf(files[i].path), files[i].digest};
    });
}

} // namespace lists
