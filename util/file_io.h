#pragma once

#include "util/file_descriptor.h"
#include "util/huge_page_allocator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace util {

// The path as the user should see it in a message: absolute, otherwise unchanged.
std::string FullPath(const std::string& path);

// The system's text for an errno value, such as "Permission denied".
std::string SystemReason(int error);

// Throws std::runtime_error "Cannot open file "<full path>". <reason>" for an errno value.
[[noreturn]] void ThrowCannotOpen(const std::string& path, int error);

// Throws std::runtime_error "Stream write error", the message of a write that failed part-way.
[[noreturn]] void ThrowWriteError();

// True when something exists at `path` (a file, a folder, a device).
bool FileExists(const std::string& path);

// The whole file as bytes. Throws std::runtime_error
// "Cannot open file "<full path>". <reason>" when it cannot be opened or read.
std::string ReadFileBytes(const std::string& path);

// As ReadFileBytes for a regular file (also through a link). Anything else is refused at once,
// without waiting for a pipe's writer or reading a device without end: a folder with the reason
// "Is a directory", anything else with "Not a regular file".
std::string ReadRegularFileBytes(const std::string& path);
// The regular file at `path` opened for reading, refused as ReadRegularFileBytes refuses others.
FileDescriptor OpenRegularFile(const std::string& path);

// A whole file in memory suited to files of megabytes, such as pictures.
using FileBytes = std::vector<std::uint8_t, HugePageAllocator<std::uint8_t>>;

// The file at `path` opened for reading. Throws std::runtime_error
// "Cannot open file "<full path>". <reason>" when it cannot be opened.
FileDescriptor OpenForReading(const std::string& path);

// The rest of an open file, read to its end: as ReadFileBytes, for files of megabytes. `path`
// names the file in messages.
FileBytes ReadLargeFile(const FileDescriptor& file, const std::string& path);

} // namespace util
