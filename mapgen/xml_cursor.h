#pragma once

#include "image/byte_stream.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mapgen {

// The bytes of an XML document read in large pieces, with the line (from 1) counted as XML counts
// it: CR LF, CR and LF each end one.
class XmlCursor {
public:
    static constexpr int End = -1;

    explicit XmlCursor(image::ByteStream& stream);

    std::uint64_t line() const { return m_line; }

    // The next byte, or End; peek leaves it, take takes it.
    int peek() {
        if (m_at == m_end && !refill()) {
            return End;
        }
        return m_buffer[m_at];
    }
    int take();

    // The next `count` bytes without taking them; fewer only at the end.
    std::span<const std::uint8_t> peekBytes(std::size_t count);

    void skipByteOrderMark();
    // Takes spaces, tabs and line ends.
    void skipSpace();

    // Takes the bytes from here on, within the piece read, that `keep` holds for, into `into`;
    // false when the piece ends first, with nothing taken. Only for bytes that end no line.
    template <typename Keep> bool takeWithinPiece(std::string& into, Keep keep) {
        std::size_t at = m_at;
        while (at < m_end && keep(m_buffer[at])) {
            ++at;
        }
        if (at == m_end) {
            return false;
        }
        into.assign(reinterpret_cast<const char*>(m_buffer.data()) + m_at, at - m_at);
        taken(at);
        return true;
    }

    // The rest of the piece read, for a reader that takes what it recognizes in place; then
    // `taken` with where it stopped, which must end no line.
    std::string_view piece() const {
        return {reinterpret_cast<const char*>(m_buffer.data()) + m_at, m_end - m_at};
    }
    void taken(const char* end) {
        taken(static_cast<std::size_t>(end - reinterpret_cast<const char*>(m_buffer.data())));
    }

private:
    bool refill();
    void taken(std::size_t at) {
        if (at > m_at) {
            m_afterCr = false;
        }
        m_at = at;
    }

    image::ByteStream& m_stream;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_at = 0;
    std::size_t m_end = 0;
    std::uint64_t m_line = 1;
    bool m_afterCr = false;
};

bool IsXmlSpace(int c);

} // namespace mapgen
