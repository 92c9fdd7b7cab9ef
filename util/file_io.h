#pragma once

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

// True when something exists at `path` (a file, a folder, a device).
bool FileExists(const std::string& path);

// The whole file as bytes. Throws std::runtime_error
// "Cannot open file "<full path>". <reason>" when it cannot be opened or read.
std::string ReadFileBytes(const std::string& path);

// A whole file in memory suited to files of megabytes, such as pictures.
using FileBytes = std::vector<std::uint8_t, HugePageAllocator<std::uint8_t>>;

// As ReadFileBytes, for files of megabytes.
FileBytes ReadLargeFile(const std::string& path);

} // namespace util
