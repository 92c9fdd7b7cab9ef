#include "cli/list_pair_writer.h"

#include "cli/interrupt_cleanup.h"
#include "lists/pending_save.h"
#include "util/atomic_file_writer.h"
#include "util/file_io.h"
#include "util/file_lock.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace cli {

namespace {

// A list file whose new content is written and waits to be put in place, and its old content to
// put back should a later file fail.
struct Replacement {
    std::string path;
    // Declared first so that it outlives the writer, which removes the file when not committed.
    std::optional<TemporaryFileGuard> guard;
    std::unique_ptr<util::AtomicFileWriter> writer;
    std::optional<std::string> old;
};

void PutBack(const Replacement& file) {
    if (file.old) {
        util::ReplaceFile(file.path, *file.old);
    } else {
        util::RemoveFile(file.path);
    }
}

} // namespace

NameListWrite WriteListsTogether(const ListPaths& paths, const lists::ListPair& lists,
                                 const lists::Lines& names, std::ostream& messages) {
    // Another import or the window may be writing the lists meanwhile.
    const std::string lockPath = lists::ListLockPath(paths.items);
    const util::FileLock lock(lockPath, [&] {
        messages << "Waiting for " << lockPath
                 << ": another program is saving the lists (a window may be asking about its "
                    "save)\n"
                 << std::flush;
    });
    lists::FinishPendingSave(paths.items);
    std::deque<Replacement> files; // a deque, which never moves the guards
    const auto add = [&](const std::string& path, const lists::Lines& lines,
                         util::Durability durability) {
        Replacement& file = files.emplace_back();
        file.path = path;
        {
            const InterruptsHeld held;
            file.writer = std::make_unique<util::AtomicFileWriter>(path, durability);
            if (!file.writer->temporaryPath().empty()) {
                file.guard.emplace(file.writer->temporaryPath());
            }
        }
        file.writer->write(lists::JoinLines(lines));
    };
    const std::string namePath = paths.names();
    NameListWrite nameWrite = NameListWrite::None;
    if (!names.empty() || util::FileExists(namePath)) {
        nameWrite = names.empty() ? NameListWrite::Emptied : NameListWrite::Written;
        add(namePath, names, util::Durability::SyncedContent);
    }
    // The record of the renames is synced before them; after a crash it finishes what the disk
    // lost, so one folder sync at the end records them all.
    add(paths.items, lists.items, util::Durability::SyncedContent);
    add(paths.colors, lists.colors, util::Durability::Synced);
    std::vector<util::AtomicFileWriter*> writers;
    for (Replacement& file : files) {
        // Nothing follows the last file that could fail and need it back.
        if (&file != &files.back() && util::FileExists(file.path)) {
            file.old = util::ReadFileBytes(file.path);
        }
        writers.push_back(file.writer.get());
    }
    std::vector<std::size_t> committed;
    try {
        // The renames follow one another at once; a termination signal waits until the last is
        // done, so that it never leaves the items of one table beside the colours of another.
        const InterruptsHeld held;
        lists::CommitTogether(paths.items, writers, [&](std::size_t k) { committed.push_back(k); });
    } catch (...) {
        while (!committed.empty()) {
            PutBack(files[committed.back()]);
            committed.pop_back();
        }
        throw;
    }
    return nameWrite;
}

} // namespace cli
