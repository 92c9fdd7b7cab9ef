#pragma once

#include "image/byte_stream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace testsupport {

// Gives the bytes it is made over at most `piece` at a time, so that a reader meets the end of a
// piece at every place of its input. The bytes stay the caller's.
class PieceStream : public image::ByteStream {
public:
    PieceStream(const void* data, std::size_t size, std::size_t piece)
        : m_data(static_cast<const std::uint8_t*>(data)), m_size(size), m_piece(piece) {}

protected:
    std::size_t readSome(std::uint8_t* into, std::size_t count) override {
        const std::size_t length = std::min({count, m_piece, m_size - m_at});
        std::memcpy(into, m_data + m_at, length);
        m_at += length;
        return length;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_piece;
    std::size_t m_at = 0;
};

} // namespace testsupport
