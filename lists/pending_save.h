#pragma once

#include "util/atomic_file_writer.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lists {

// The record a save of several list files leaves beside the item file while it renames their new
// content into place: which temporary file becomes which list file. Renames of several files
// cannot be one step, so the record is put in place (synced) before the first rename and removed
// after the last. A process killed in between leaves the record, and the new content is then
// complete in the files it names: readers read through it (PendingSave::fileToRead), and the next
// writer finishes the renames (FinishPendingSave). So whatever moment a save ends at, readers find
// the whole old table or the whole new one.
inline constexpr const char* PendingSaveFileName = "lists.pending";

// The record beside the item file `itemPath`, as a reader sees it.
class PendingSave {
public:
    explicit PendingSave(const std::string& itemPath);

    // The file that holds the content of the list file `path`: the temporary file the record
    // names for it while that is still to be renamed, else `path` itself. A record that the
    // files no longer match (another program wrote them since) is not followed.
    std::string fileToRead(const std::string& path) const;

private:
    std::vector<std::pair<std::string, std::string>> m_renames; // list file, temporary file
};

// Puts each writer's complete new content in place, in order, recording the renames first beside
// the item file `itemPath` (see PendingSaveFileName). `committed` is called with the index of each
// writer once its file is in place. A writer whose content is not renamed into place (copied into
// a file that cannot be replaced, or written in place) is committed last, unrecorded. The caller
// holds the list lock, and keeps termination signals back meanwhile where it handles them.
void CommitTogether(const std::string& itemPath,
                    const std::vector<util::AtomicFileWriter*>& writers,
                    const std::function<void(std::size_t)>& committed);

// Finishes the renames that a save ended part-way left recorded beside `itemPath`, and removes the
// record; a record that the files no longer match goes with its temporary files, leaving the
// files as they are. Called by every writer, holding the list lock, before it looks at the files.
void FinishPendingSave(const std::string& itemPath);

} // namespace lists
