#pragma once

#include <string>

namespace util {

// The path as the user should see it in a message: absolute, otherwise unchanged.
std::string FullPath(const std::string& path);

// The system's text for an errno value, such as "Permission denied".
std::string SystemReason(int error);

// True when something exists at `path` (a file, a folder, a device).
bool FileExists(const std::string& path);

// The whole file as bytes. Throws std::runtime_error
// "Cannot open file "<full path>". <reason>" when it cannot be opened or read.
std::string ReadFileBytes(const std::string& path);

} // namespace util
