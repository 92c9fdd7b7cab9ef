#pragma once

#include "util/file_descriptor.h"
#include "util/huge_page_allocator.h"

#include <cstddef>
#include <cstdint>
#include <optional>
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

// True when `path` names an existing folder (also through a link).
bool IsFolder(const std::string& path);

// True when both paths name one existing file (through links too); StandardInputName stands for
// the file standard input reads, if any.
bool SameFile(const std::string& first, const std::string& second);

// Removes the file at `path` if it can; nothing is said when it cannot.
void RemoveFile(const std::string& path) noexcept;

// The name under which OpenForReading opens standard input. It is a file on Linux; Windows has no
// name for standard input, and its OpenForReading knows this one.
inline constexpr char StandardInputName[] = "/dev/stdin";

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

// The size of an open regular file; nothing for anything else (a pipe, a device).
std::optional<std::uint64_t> RegularFileSize(const FileDescriptor& file);

// Up to `count` next bytes of an open file into `into`; 0 at its end. Throws std::runtime_error
// "Cannot open file "<full path>". <reason>" with `path` when reading fails.
std::size_t ReadNext(const FileDescriptor& file, void* into, std::size_t count,
                     const std::string& path);

// Up to `count` bytes from `offset` of the open regular file `fd`, which keeps its position for
// ReadNext; 0 past its end. Throws as ReadNext.
std::size_t ReadAt(int fd, void* into, std::size_t count, std::uint64_t offset,
                   const std::string& path);

} // namespace util
