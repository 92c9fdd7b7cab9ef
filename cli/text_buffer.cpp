/*
 * Moves a text buffer into a larger block, keeping the bytes already written.
 */
#include "cli/text_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace cli {

void TextBuffer::grow(std::size_t bytes) {
    // Doubling keeps repeated small appends cheap, while a large request gets its full size: with
    // 256 bytes full, 300 more give 556, not 512.
    const std::size_t capacity = std::max({m_capacity * 2, m_used + bytes, MinCapacity});
    std::unique_ptr<char[]> text(new char[capacity]);
    if (m_used > 0) {
        std::memcpy(text.get(), m_text.get(), m_used);
    }
    m_text = std::move(text);
    m_capacity = capacity;
}

} // namespace cli
