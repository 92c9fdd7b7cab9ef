#pragma once

#include "lists/list_file.h"
#include "util/huge_page_allocator.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

// A list's lines kept compactly, for lists of any length: the bytes of all lines one after the
// other and where each ends, so that a line costs its bytes and 8 more.
class LineList {
public:
    LineList() = default;
    explicit LineList(const Lines& lines);

    // The lines of an open regular list file, split as SplitLines splits them, read `pieceSize`
    // bytes at a time, so that the file is never held whole beside its lines. `path` names the file
    // in messages.
    static LineList FromFile(int fd, const std::string& path,
                             std::size_t pieceSize = std::size_t{1} << 20);

    std::size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    std::string_view operator[](std::size_t index) const;

    void append(std::string_view line);
    void erase(std::size_t index);

    // The bytes of a list file: every line followed by CR LF.
    std::string fileBytes() const;
    // The first `count` lines (at most all) as separate strings.
    Lines firstLines(std::size_t count) const;

    friend bool operator==(const LineList& a, const LineList& b) = default;

private:
    // Long lists fill hundreds of megabytes, which huge pages fill with far fewer page faults.
    std::basic_string<char, std::char_traits<char>, util::HugePageAllocator<char>> m_bytes;
    std::vector<std::size_t, util::HugePageAllocator<std::size_t>> m_ends;
};

} // namespace lists
