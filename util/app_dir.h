#pragma once

#include <string>
#include <string_view>

namespace util {

// The directory part of `path`: everything up to and including its last '/'; "./" when it has none.
std::string DirectoryOf(std::string_view path);

// The directory of the running executable, ending in the separator ('/', on Windows '\\'). The
// program's list files live there.
std::string AppDir();

} // namespace util
