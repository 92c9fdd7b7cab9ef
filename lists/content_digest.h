#pragma once

#include "lists/line_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lists {

// A 64-bit digest of bytes (FNV-1a), so that the window can tell whether a list file still holds
// what it read or would write without keeping the file's bytes.
class ContentDigest {
public:
    void add(std::string_view bytes);
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 14695981039346656037u;
};

// The digest of the open regular file `fd` from its start; throws as util::ReadAt, naming `path`.
std::uint64_t DigestOfFile(int fd, const std::string& path);
// The digest of the regular file at `path`; none when nothing readable is there.
std::optional<std::uint64_t> DigestOfFile(const std::string& path);

// The digest of the bytes that writing `lines` to a list file gives.
std::uint64_t DigestOfListFile(const LineList& lines);

} // namespace lists
