/*
 * Hands out bytes in order from whatever readSome supplies; peeked bytes wait in m_ahead until
 * read takes them, so both calls follow one sequence.
 */
#include "image/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace image {

std::size_t ByteStream::read(std::uint8_t* into, std::size_t count) {
    std::size_t filled = 0;
    if (m_aheadAt < m_ahead.size()) {
        filled = std::min(count, m_ahead.size() - m_aheadAt);
        std::memcpy(into, m_ahead.data() + m_aheadAt, filled);
        m_aheadAt += filled;
    }
    // readSome may return less than asked before the end, so only 0 stops the loop.
    while (filled < count) {
        const std::size_t got = readSome(into + filled, count - filled);
        if (got == 0) {
            break;
        }
        filled += got;
    }
    return filled;
}

std::span<const std::uint8_t> ByteStream::peek(std::size_t count) {
    m_ahead.erase(m_ahead.begin(), m_ahead.begin() + static_cast<std::ptrdiff_t>(m_aheadAt));
    m_aheadAt = 0;
    while (m_ahead.size() < count) {
        const std::size_t had = m_ahead.size();
        m_ahead.resize(count);
        const std::size_t got = readSome(m_ahead.data() + had, count - had);
        // Cuts off the zeros resize added beyond what arrived, or read would later return them as
        // data.
        m_ahead.resize(had + got);
        if (got == 0) {
            break;
        }
    }
    // An earlier, longer peek may have left more than `count` bytes here.
    return std::span(m_ahead.data(), std::min(count, m_ahead.size()));
}

std::size_t MemoryByteStream::readSome(std::uint8_t* into, std::size_t count) {
    const std::size_t taken = std::min(count, m_bytes.size());
    std::memcpy(into, m_bytes.data(), taken);
    m_bytes = m_bytes.subspan(taken);
    return taken;
}

} // namespace image
