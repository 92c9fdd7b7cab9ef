#include "cli/text_buffer.h"

#include <algorithm>

namespace cli {

void TextBuffer::grow(std::size_t bytes) {
    m_text.resize(std::max(m_text.size() * 2, m_used + bytes));
}

} // namespace cli
