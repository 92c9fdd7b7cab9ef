#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The system calls that AtomicFileWriter makes, one side per platform
// (atomic_file_writer_posix.cpp, atomic_file_writer_windows.cpp). The steps that make a file
// replace its target whole, and the order they come in, are the writer's own
// (atomic_file_writer.cpp). Errors come back as errno values; `path` is the file as the caller
// named it, for messages.
namespace util::atomic_file_writer_system {

// What a write to a path meets.
enum class TargetKind {
    Missing,
    RegularFile, // replaced through a temporary file
    Other,       // a device or a pipe, written in place
};

// The file that a write to `path` reaches: on POSIX symbolic links are followed, also one that
// points to nothing yet; Windows replaces a link itself.
std::string FinalTarget(const std::string& path);

// What `target` is. Throws std::runtime_error "Cannot create file" for a target that a plain write
// may not write: a folder, a file whose rights refuse writing (on Windows a read-only file).
TargetKind CheckTarget(const std::string& path, const std::string& target);

// Whether `target`'s folder keeps it for its owner (a folder with the sticky bit), so that this
// user may write the file but not replace it.
bool FolderKeepsFile(const std::string& target);

// The target opened for writing in place (a file emptied first). Throws "Cannot create file".
// `pipe` tells whether it is a pipe, which fails at once when nobody reads it.
int OpenInPlace(const std::string& path, const std::string& target, bool& pipe);

// A new file named after `target`, open for writing: beside it, or with `elsewhere` in the system's
// temporary folder, where only this user may read it. -1 with `error` set when none can be made.
// `name` is set to its path, or cleared.
int CreateTemporary(const std::string& target, bool elsewhere, std::string& name, int& error);

// Gives the new file `fd` the rights of `target`, which it is to replace; an error, or 0.
int KeepRights(int fd, const std::string& target);

// Writes some of `bytes`, at least one, and says how many. Throws "Stream write error".
std::size_t WriteSome(int fd, std::string_view bytes, bool pipe);

// Asks the disk to start taking bytes [offset, offset + count) of the file, without waiting; a
// hint, as the sync that follows reports any failure.
void StartWriteBack(int fd, std::uint64_t offset, std::uint64_t count);

// Waits until the file's content is on the disk; false when that fails.
bool SyncFile(int fd);
bool CloseFile(int fd);

// Puts `temporary` in the place of `target` in one step; with `durable` the system records the
// new name before this returns where it can. An error, or 0.
int ReplaceTarget(const std::string& temporary, const std::string& target, bool durable);
// Waits until the folder holding `target` has recorded a replace that did not record it itself.
void SyncFolderOf(const std::string& target);

// An existing file opened to read, or to write without emptying it; -1 with `error` set.
enum class Access { Read, Write };
int OpenExisting(const std::string& name, Access access, int& error);

// The size of an open file into `size`; an error, or 0.
int SizeOf(int fd, std::uint64_t& size);

// Reserves room for `size` bytes in the file, which holds `oldSize` bytes and keeps them whole: a
// full disk fails here. An error, or 0.
int ReserveRoom(int fd, std::uint64_t size, std::uint64_t oldSize);

// Writes all of `bytes` at `offset`; throws "Stream write error".
void WriteAt(int fd, std::string_view bytes, std::uint64_t offset);

// Cuts the file to `size` bytes; false when that fails.
bool CutTo(int fd, std::uint64_t size);

} // namespace util::atomic_file_writer_system
