#include "cli/list_pair_writer.h"

#include "cli/output_target.h"
#include "util/atomic_file_writer.h"
#include "util/file_io.h"
#include "util/file_lock.h"

#include <memory>
#include <optional>
#include <vector>

namespace cli {

namespace {

// A list file whose new content is written and waits to be put in place, and its old content to
// put back should a later file fail.
struct Replacement {
    std::string path;
    std::unique_ptr<OutputTarget> target;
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
                                 const lists::Lines& names, std::ostream& standardOutput) {
    // Another import or the window may be writing the lists meanwhile.
    const util::FileLock lock(lists::ListLockPath(paths.items));
    std::vector<Replacement> files;
    const auto add = [&](const std::string& path, const lists::Lines& lines,
                         util::Durability durability) {
        files.push_back(
            {path, std::make_unique<OutputTarget>(path, standardOutput, durability), std::nullopt});
        files.back().target->write(lists::JoinLines(lines));
    };
    const std::string namePath = paths.names();
    NameListWrite nameWrite = NameListWrite::None;
    if (!names.empty() || util::FileExists(namePath)) {
        nameWrite = names.empty() ? NameListWrite::Emptied : NameListWrite::Written;
        // Put in place first, beside the item file, whose folder sync then records both names.
        add(namePath, names, util::Durability::SyncedContent);
    }
    add(paths.items, lists.items, util::Durability::Synced);
    add(paths.colors, lists.colors, util::Durability::Synced);
    std::size_t committed = 0;
    try {
        for (Replacement& file : files) {
            // Nothing follows the last file that could fail and need it back.
            if (&file != &files.back() && util::FileExists(file.path)) {
                file.old = util::ReadFileBytes(file.path);
            }
            file.target->commit();
            ++committed;
        }
    } catch (...) {
        while (committed > 0) {
            PutBack(files[--committed]);
        }
        throw;
    }
    return nameWrite;
}

} // namespace cli
