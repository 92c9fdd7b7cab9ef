#pragma once

#include "lists/line_splitter.h"
#include "lists/list_file.h"
#include "util/huge_page_allocator.h"
#include "util/line_break.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lists {

// A list's lines kept compactly, for lists of any length: the bytes of all lines one after the
// other and where each line ends. Ends are kept as `NarrowEnd` while they fit, so that a line of a
// list under 4 GiB costs its bytes and 4 more; the ends of the lines after that are kept whole.
template <typename NarrowEnd> class BasicLineList {
public:
    // How much of a list file FromFile reads at a time, unless told otherwise.
    static constexpr std::size_t FilePieceBytes = std::size_t{1} << 20;

    BasicLineList() = default;
    explicit BasicLineList(const Lines& lines) {
        for (const std::string& line : lines) {
            append(line);
        }
    }

    // The lines of an open regular list file, split as SplitLines splits them, read `pieceSize`
    // bytes at a time, so that the file is never held whole beside its lines. `path` names the file
    // in messages. `whole`, when given, is set to whether the lines hold the whole file: a byte 0
    // ends the reading.
    static BasicLineList FromFile(int fd, const std::string& path,
                                  std::size_t pieceSize = FilePieceBytes, bool* whole = nullptr) {
        // Counted in a first reading, so that the list takes no more memory than it keeps.
        std::size_t count = 0;
        std::size_t narrowCount = 0;
        std::size_t length = 0;
        SplitFileLines(fd, path, pieceSize, [&](std::string_view line) {
            ++count;
            length += line.size();
            narrowCount += length <= NarrowLimit ? 1 : 0;
        });
        BasicLineList list;
        list.m_bytes.reserve(length);
        list.m_narrowEnds.reserve(narrowCount);
        list.m_wideEnds.reserve(count - narrowCount);
        const bool read = SplitFileLines(fd, path, pieceSize,
                                         [&list](std::string_view line) { list.append(line); });
        if (whole) {
            *whole = read;
        }
        return list;
    }

    std::size_t size() const { return m_narrowEnds.size() + m_wideEnds.size(); }
    bool empty() const { return size() == 0; }
    std::string_view operator[](std::size_t index) const {
        const std::size_t begin = index == 0 ? 0 : endOf(index - 1);
        return std::string_view(m_bytes.data() + begin, endOf(index) - begin);
    }

    void append(std::string_view line) {
        m_bytes.append(line);
        const std::size_t end = m_bytes.size();
        if (m_wideEnds.empty() && end <= NarrowLimit) {
            m_narrowEnds.push_back(static_cast<NarrowEnd>(end));
        } else {
            m_wideEnds.push_back(end);
        }
    }

    void erase(std::size_t index) {
        const std::size_t begin = index == 0 ? 0 : endOf(index - 1);
        const std::size_t length = endOf(index) - begin;
        m_bytes.erase(begin, length);
        const std::size_t narrow = m_narrowEnds.size();
        if (index < narrow) {
            m_narrowEnds.erase(m_narrowEnds.begin() + static_cast<std::ptrdiff_t>(index));
            ShiftBack(m_narrowEnds.begin() + static_cast<std::ptrdiff_t>(index), m_narrowEnds.end(),
                      length);
            ShiftBack(m_wideEnds.begin(), m_wideEnds.end(), length);
        } else {
            const auto wide = m_wideEnds.begin() + static_cast<std::ptrdiff_t>(index - narrow);
            ShiftBack(m_wideEnds.erase(wide), m_wideEnds.end(), length);
        }
    }

    // Gives `sink` the bytes of a list file, every line followed by CR LF, in pieces of about
    // 64 KiB.
    template <typename Sink> void writeFileBytes(Sink&& sink) const {
        constexpr std::size_t PieceBytes = std::size_t{64} << 10;
        std::string piece;
        for (std::size_t i = 0; i < size(); ++i) {
            piece += (*this)[i];
            piece += util::LineBreak;
            if (piece.size() >= PieceBytes) {
                sink(std::string_view(piece));
                piece.clear();
            }
        }
        if (!piece.empty()) {
            sink(std::string_view(piece));
        }
    }

    // The first `count` lines (at most all) as separate strings.
    Lines firstLines(std::size_t count) const {
        Lines lines;
        count = std::min(count, size());
        lines.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            lines.emplace_back((*this)[i]);
        }
        return lines;
    }

private:
    static constexpr std::size_t NarrowLimit = std::numeric_limits<NarrowEnd>::max();

    std::size_t endOf(std::size_t index) const {
        const std::size_t narrow = m_narrowEnds.size();
        return index < narrow ? m_narrowEnds[index] : m_wideEnds[index - narrow];
    }

    template <typename Iterator> static void ShiftBack(Iterator from, Iterator to, std::size_t by) {
        std::for_each(from, to, [by](auto& end) {
            end = static_cast<std::decay_t<decltype(end)>>(end - by);
        });
    }

    // Long lists fill hundreds of megabytes, which huge pages fill with far fewer page faults.
    std::basic_string<char, std::char_traits<char>, util::HugePageAllocator<char>> m_bytes;
    // The ends of the first lines, each at most NarrowLimit, then the ends of all that follow.
    std::vector<NarrowEnd, util::HugePageAllocator<NarrowEnd>> m_narrowEnds;
    std::vector<std::size_t> m_wideEnds;
};

using LineList = BasicLineList<std::uint32_t>;

} // namespace lists
