#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace util {

// Reads little-endian values from a span of bytes, front to back. A read or seek that would go
// past the end throws ByteReader::OutOfData and leaves the position where it was.
class ByteReader {
public:
    class OutOfData : public std::runtime_error {
    public:
        OutOfData() : std::runtime_error("read past the end of the data") {}
    };

    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return m_bytes.size() - m_position; }
    bool atEnd() const { return m_position == m_bytes.size(); }
    bool has(std::size_t count) const { return count <= remaining(); }

    void seek(std::size_t position) {
        if (position > m_bytes.size()) {
            throw OutOfData();
        }
        m_position = position;
    }

    void skip(std::size_t count) { take(count); }

    std::uint8_t readU8() { return *take(1); }

    std::uint16_t readU16() {
        const std::uint8_t* p = take(2);
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }

    std::uint32_t readU32() {
        const std::uint8_t* p = take(4);
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }

    std::int32_t readI32() { return static_cast<std::int32_t>(readU32()); }

    // The next `count` bytes, which stay owned by the underlying span.
    std::span<const std::uint8_t> readBytes(std::size_t count) { return {take(count), count}; }

private:
    const std::uint8_t* take(std::size_t count) {
        if (!has(count)) {
            throw OutOfData();
        }
        const std::uint8_t* p = m_bytes.data() + m_position;
        m_position += count;
        return p;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

} // namespace util
