#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace image {

// Bytes read in order, from a file, a pipe or memory, that a reader may look at before it takes
// them: a pipe cannot be read twice, so the signature is looked at first and then read again.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    // Up to `count` next bytes into `into`; fewer only at the end. Throws as readSome.
    std::size_t read(std::uint8_t* into, std::size_t count);

    // The next `count` bytes (fewer at the end) without taking them; valid until the next call.
    std::span<const std::uint8_t> peek(std::size_t count);

protected:
    // Up to `count` next bytes into `into`, 0 only at the end. Throws std::runtime_error when the
    // bytes cannot be read.
    virtual std::size_t readSome(std::uint8_t* into, std::size_t count) = 0;

private:
    std::vector<std::uint8_t> m_ahead; // bytes peeked at and not yet taken, from m_aheadAt
    std::size_t m_aheadAt = 0;
};

// Bytes held in memory, which stay the caller's.
class MemoryByteStream : public ByteStream {
public:
    explicit MemoryByteStream(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

protected:
    std::size_t readSome(std::uint8_t* into, std::size_t count) override;

private:
    std::span<const std::uint8_t> m_bytes;
};

} // namespace image
