#pragma once

#include "util/file_io.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

// Splits list-file bytes handed over piece by piece: at CR LF, CR or LF, and nothing after a NUL
// byte. SplitLines hands it a whole file at once. The document's LineStore splits on its own: a
// document keeps what follows a NUL byte, and its lines are found in place, without a copy each.
class LineSplitter {
public:
    // Takes the next piece; gives each complete line to `line`.
    template <typename Visit> void feed(std::string_view piece, Visit&& line) {
        if (m_ended) {
            return;
        }
        if (const std::size_t nul = piece.find('\0'); nul != std::string_view::npos) {
            piece = piece.substr(0, nul);
            m_ended = true;
        }
        std::size_t start = 0;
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
            // A line inside the piece is handed over where it lies; only one that began in an
            // earlier piece is put together first.
            if (m_partial.empty()) {
                line(piece.substr(start, i - start));
            } else {
                m_partial.append(piece.substr(start, i - start));
                line(std::string_view(m_partial));
                m_partial.clear();
            }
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
        if (!m_partial.empty()) {
            line(std::string_view(m_partial));
        }
    }

    // True when a byte 0 cut the bytes short, so that the lines do not hold all of them.
    bool stoppedAtNul() const { return m_ended; }

private:
    std::string m_partial;
    bool m_afterCr = false;
    bool m_ended = false;
};

// Gives `line` every line of the open regular file `fd`, read from its start `pieceSize` bytes at
// a time; gives whether the lines hold the whole file (no byte 0 cut it short). `path` names the
// file in messages.
template <typename Visit>
bool SplitFileLines(int fd, const std::string& path, std::size_t pieceSize, Visit&& line) {
    LineSplitter splitter;
    std::vector<char> piece(pieceSize);
    std::uint64_t offset = 0;
    for (;;) {
        const std::size_t got = util::ReadAt(fd, piece.data(), piece.size(), offset, path);
        if (got == 0) {
            break;
        }
        splitter.feed(std::string_view(piece.data(), got), line);
        offset += got;
    }
    splitter.finish(line);
    return !splitter.stoppedAtNul();
}

} // namespace lists
