#pragma once

#include "util/write_pieces.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace util {

// Whether commit() makes sure the new content is on the disk before it replaces the target, so
// that a crash moments later cannot leave an empty file behind. Worth its wait for what users
// typed; output made again from its sources in a moment may leave the writing to the system.
// SyncedContent waits for the content only, for a file whose folder a later Synced commit into
// the same folder waits for: that one folder sync records both names.
enum class Durability { Synced, SyncedContent, Unsynced };

// Writes a file so that readers only ever see the old content or the complete new one: the bytes
// go to a temporary file in the same folder, which replaces the target on commit(). Without
// commit() the temporary file is removed and the target stays as it was.
//
// What may be written is what a plain write would allow: a file whose rights refuse writing is
// refused, symbolic links are followed (one pointing to nothing creates the file it points to).
// A writable file that cannot be replaced (its folder takes no new files, or a sticky folder keeps
// it for its owner) keeps its old content until the new one is complete: the bytes go to a
// temporary file in the system's temporary folder, and commit() first reserves the room the new
// content needs in the target, then copies it over. When neither folder takes the temporary file,
// the target is refused. A target that is not a regular file (a device, a pipe) is written in
// place; a pipe that nobody reads is refused at once. On Windows a read-only file is refused as a
// file without write rights is, and a link is replaced rather than followed.
//
// Synced, commit() also waits for the folder to record the new name, so that the replaced file is
// there after a crash too.
//
// Failures throw std::runtime_error: "Cannot create file "<full path>". <reason>" when the file
// cannot be created or put in place, "Stream write error" when writing fails part-way.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path, Durability durability = Durability::Synced);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(std::string_view bytes);
    // Makes the new content whole (on the disk, as the durability asks) without replacing the
    // target yet, so that files that go together can all be completed before any is replaced.
    // commit() completes the content first when this was not called.
    void complete();
    void commit();

    // The file the bytes go to until commit() puts them in place; empty when writing in place.
    const std::string& temporaryPath() const { return m_temporary; }
    // The file as the caller named it, and the one that commit() replaces (links followed).
    const std::string& path() const { return m_path; }
    const std::string& targetPath() const { return m_target; }
    // Whether commit() renames the temporary file onto the target, rather than copying it over or
    // having written in place.
    bool replacesByRename() const { return !m_temporary.empty() && !m_elsewhere; }
    // The size of the pieces that text made while it is written best comes in: a device or a pipe
    // is written in place, a regular file through its temporary file.
    std::size_t pieceBytes() const {
        return m_temporary.empty() ? StreamWritePieceBytes : FileWritePieceBytes;
    }

private:
    void openElsewhere(int error);
    void copyIntoTarget();
    void discard() noexcept;

    std::string m_path;       // as the caller named it, for messages
    std::string m_target;     // the file that gets the bytes, links followed
    std::string m_temporary;  // empty when writing in place
    bool m_elsewhere = false; // the temporary file is not beside the target, so commit() copies
    Durability m_durability;
    bool m_pipe = false;
    int m_fd = -1;
    bool m_complete = false;
    // Bytes written, and how many of them the disk has been asked to take ahead of the sync.
    std::uint64_t m_written = 0;
    std::uint64_t m_writeBackAsked = 0;
    bool m_committed = false;
};

// The whole of `bytes` as the new content of `path`, through an AtomicFileWriter.
void ReplaceFile(const std::string& path, std::string_view bytes);

} // namespace util
