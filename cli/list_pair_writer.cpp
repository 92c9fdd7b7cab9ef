#include "cli/list_pair_writer.h"

#include "cli/output_target.h"
#include "util/atomic_file_writer.h"
#include "util/file_io.h"
#include "util/file_lock.h"

#include <optional>

namespace cli {

void WriteListsTogether(const ListPaths& paths, const lists::ListPair& lists,
                        std::ostream& standardOutput) {
    // Another import or the window may be writing the pair meanwhile.
    const util::FileLock lock(lists::ListLockPath(paths.items));
    OutputTarget items(paths.items, standardOutput, util::Durability::Synced);
    OutputTarget colors(paths.colors, standardOutput, util::Durability::Synced);
    items.write(lists::JoinLines(lists.items));
    colors.write(lists::JoinLines(lists.colors));
    const std::optional<std::string> oldItems =
        util::FileExists(paths.items) ? std::optional(util::ReadFileBytes(paths.items))
                                      : std::nullopt;
    items.commit();
    try {
        colors.commit();
    } catch (...) {
        if (oldItems) {
            util::ReplaceFile(paths.items, *oldItems);
        } else {
            util::RemoveFile(paths.items);
        }
        throw;
    }
}

} // namespace cli
