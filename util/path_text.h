#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace util {

// File names are UTF-8 text in the program. A std::filesystem::path made from a plain string
// reads it in the system's narrow character set, which on Windows is not UTF-8; these two cross
// as UTF-8 on every system (on POSIX the bytes stay as they are).

inline std::filesystem::path PathOf(std::string_view utf8) {
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

inline std::string TextOf(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// `dir` ready for a file name to follow: ending in a separator, where one is added the system's own
// ('\\' on Windows). An empty `dir` (the current folder) and a drive alone ("C:") stay as they are.
inline std::string EndingInSeparator(std::string dir) {
    if (PathOf(dir).has_filename()) {
        dir += static_cast<char>(std::filesystem::path::preferred_separator);
    }
    return dir;
}

} // namespace util
