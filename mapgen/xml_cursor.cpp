/*
 * Reads a byte stream through one fixed buffer and keeps the line number in step with the bytes
 * taken. Bytes from m_at to m_end are read but not yet taken; peek refills once they run out, and
 * peekBytes moves them to the front to read more behind them. m_afterCr outlives a refill, so a CR
 * LF split between two pieces still counts once.
 */
#include "mapgen/xml_cursor.h"

#include <algorithm>

namespace mapgen {

namespace {

constexpr std::size_t PieceBytes = std::size_t{1} << 20;

} // namespace

bool IsXmlSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

XmlCursor::XmlCursor(image::ByteStream& stream) : m_stream(stream), m_buffer(PieceBytes) {}

int XmlCursor::take() {
    const int c = peek();
    if (c == End) {
        return End;
    }
    ++m_at;
    // CR LF LF adds 1, 0 and 1: an LF right after a CR belongs to the line end already counted.
    m_line += c == '\r' || (c == '\n' && !m_afterCr);
    m_afterCr = c == '\r';
    return c;
}

// Overwrites the buffer from its start, so it may run only when every byte in it has been taken.
bool XmlCursor::refill() {
    m_at = 0;
    m_end = m_stream.read(m_buffer.data(), m_buffer.size());
    return m_end > 0;
}

// `count` must not exceed the buffer's size, which stays fixed.
std::span<const std::uint8_t> XmlCursor::peekBytes(std::size_t count) {
    if (m_end - m_at < count) {
        // Keep the bytes not yet taken and read on behind them.
        std::copy(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_at),
                  m_buffer.begin() + static_cast<std::ptrdiff_t>(m_end), m_buffer.begin());
        m_end -= m_at;
        m_at = 0;
        while (m_end < count) {
            const std::size_t read = m_stream.read(m_buffer.data() + m_end, count - m_end);
            if (read == 0) {
                break;
            }
            m_end += read;
        }
    }
    return {m_buffer.data() + m_at, std::min(count, m_end - m_at)};
}

void XmlCursor::skipByteOrderMark() {
    static constexpr std::string_view Mark = "\xEF\xBB\xBF";
    const std::span<const std::uint8_t> start = peekBytes(Mark.size());
    // A document shorter than the mark compares unequal, and its bytes stay untaken.
    if (std::string_view(reinterpret_cast<const char*>(start.data()), start.size()) == Mark) {
        m_at += Mark.size();
    }
}

void XmlCursor::skipSpace() {
    for (;;) {
        // Counted on the piece itself: a CR LF follows every tile of a written document.
        while (m_at < m_end && IsXmlSpace(m_buffer[m_at])) {
            const std::uint8_t c = m_buffer[m_at++];
            m_line += c == '\r' || (c == '\n' && !m_afterCr);
            m_afterCr = c == '\r';
        }
        if (m_at < m_end || peek() == End) {
            return;
        }
    }
}

} // namespace mapgen
