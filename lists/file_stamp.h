#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace lists {

// How a file looked at one moment, so that a later change by another program shows: whether
// something is there, its size and when it was last written.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};

    bool operator==(const FileStamp&) const = default;
};

// The stamp of whatever is at `path` now; a path that cannot be looked at counts as missing.
FileStamp StampOf(const std::string& path);

} // namespace lists
