/*
 * Holds lines back to back in one string, m_bytes, with m_ends giving the offset just past each
 * line, so a line begins where the one before it ends. FromFile() runs the file twice through a
 * StreamSplitter, first to count and then to append. Line ends are not stored; fileBytes() puts CR
 * LF after each line, whatever ended it in the file.
 */
#include "lists/line_list.h"

#include "util/file_io.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace lists {

LineList::LineList(const Lines& lines) {
    for (const std::string& line : lines) {
        append(line);
    }
}

namespace {

// Splits list-file bytes handed over piece by piece, as SplitLines splits them whole.
class StreamSplitter {
public:
    // Takes the next piece; gives each complete line to `line`.
    template <typename Visit> void feed(std::string_view piece, Visit&& line) {
        if (m_ended) {
            return;
        }
        // A NUL ends the text: what precedes it in the piece still counts, and later pieces are
        // ignored.
        if (const std::size_t nul = piece.find('\0'); nul != std::string_view::npos) {
            piece = piece.substr(0, nul);
            m_ended = true;
        }
        std::size_t start = 0;
        // The pieces "a\r" and "\nb" hold one line end, not two; without this an empty line would
        // appear between a and b.
        if (m_afterCr && !piece.empty() && piece.front() == '\n') {
            start = 1;
        }
        if (!piece.empty()) {
            m_afterCr = false;
        }
        for (std::size_t i = start; i < piece.size(); ++i) {
            const char c = piece[i];
            if (c != '\r' && c != '\n') {
                continue;
            }
            m_partial.append(piece.substr(start, i - start));
            // The view lasts only for this call, as m_partial is cleared next; a visitor that
            // keeps the line must copy it.
            line(std::string_view(m_partial));
            m_partial.clear();
            if (c == '\r' && i + 1 < piece.size() && piece[i + 1] == '\n') {
                ++i;
            } else if (c == '\r' && i + 1 == piece.size()) {
                m_afterCr = true; // an LF that opens the next piece belongs to this CR
            }
            start = i + 1;
        }
        m_partial.append(piece.substr(start));
    }
    // Gives a last line that has no end.
    template <typename Visit> void finish(Visit&& line) {
        // Text that closes with a line end gains no empty last line: "a\r\n" is one line.
        if (!m_partial.empty()) {
            line(std::string_view(m_partial));
        }
    }

private:
    std::string m_partial;
    bool m_afterCr = false;
    bool m_ended = false;
};

// Reads the whole regular file at `fd` from its start, handing it to `splitter` piece by piece.
template <typename Visit>
void SplitFile(int fd, const std::string& path, std::size_t pieceSize, StreamSplitter& splitter,
               Visit&& line) {
    std::vector<char> piece(pieceSize);
    off_t offset = 0;
    for (;;) {
        // pread() leaves the descriptor's own position alone, so a second run starts at 0 again.
        // The piece size must be above 0, or a read of no bytes would pass for the end of the
        // file.
        const ssize_t got = ::pread(fd, piece.data(), piece.size(), offset);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            util::ThrowCannotOpen(path, errno);
        }
        if (got == 0) {
            break;
        }
        splitter.feed(std::string_view(piece.data(), static_cast<std::size_t>(got)), line);
        offset += got;
    }
    splitter.finish(line);
}

} // namespace

LineList LineList::FromFile(int fd, const std::string& path, std::size_t pieceSize) {
    // Counted in a first reading, so that the list takes no more memory than it keeps.
    std::size_t count = 0;
    std::size_t length = 0;
    StreamSplitter counter;
    SplitFile(fd, path, pieceSize, counter, [&](std::string_view line) {
        ++count;
        length += line.size();
    });
    LineList list;
    // These are only reservations: if the file changes between the readings, the second one
    // decides what the list holds.
    list.m_bytes.reserve(length);
    list.m_ends.reserve(count);
    StreamSplitter splitter;
    SplitFile(fd, path, pieceSize, splitter, [&list](std::string_view line) { list.append(line); });
    return list;
}

std::string_view LineList::operator[](std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : m_ends[index - 1];
    return std::string_view(m_bytes.data() + begin, m_ends[index] - begin);
}

void LineList::append(std::string_view line) {
    m_bytes.append(line);
    m_ends.push_back(m_bytes.size());
}

void LineList::erase(std::size_t index) {
    const std::size_t begin = index == 0 ? 0 : m_ends[index - 1];
    const std::size_t length = m_ends[index] - begin;
    m_bytes.erase(begin, length);
    m_ends.erase(m_ends.begin() + static_cast<std::ptrdiff_t>(index));
    std::for_each(m_ends.begin() + static_cast<std::ptrdiff_t>(index), m_ends.end(),
                  [length](std::size_t& end) { end -= length; });
}

std::string LineList::fileBytes() const {
    std::string bytes;
    bytes.reserve(m_bytes.size() + 2 * size());
    for (std::size_t i = 0; i < size(); ++i) {
        bytes += (*this)[i];
        bytes += "\r\n";
    }
    return bytes;
}

Lines LineList::firstLines(std::size_t count) const {
    Lines lines;
    count = std::min(count, size());
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        lines.emplace_back((*this)[i]);
    }
    return lines;
}

} // namespace lists
