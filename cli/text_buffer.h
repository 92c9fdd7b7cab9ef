#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace cli {

// Text made in one growing buffer, to be handed over in large pieces.
class TextBuffer {
public:
    TextBuffer& operator<<(std::string_view text) {
        if (text.empty()) {
            return *this; // an empty view may hold no pointer, which memcpy must not be given
        }
        std::memcpy(room(text.size()), text.data(), text.size());
        m_used += text.size();
        return *this;
    }
    TextBuffer& operator<<(char c) {
        *room(1) = c;
        ++m_used;
        return *this;
    }
    template <typename Number> TextBuffer& number(Number value) {
        char* at = room(MaxDigits);
        m_used =
            static_cast<std::size_t>(std::to_chars(at, at + MaxDigits, value).ptr - m_text.get());
        return *this;
    }
    // `value`, which is not negative, aligned right in `width` characters. The digits are counted
    // first and written in place: copying them from a buffer just written stalls the processor.
    template <typename Number> TextBuffer& number(Number value, std::size_t width) {
        std::size_t size = 1;
        for (auto rest = value; rest >= 10; rest /= 10) {
            ++size;
        }
        if (size < width) {
            spaces(width - size);
        }
        return number(value);
    }
    // The next `Size` bytes, filled in place by `fill(char* at)`.
    template <std::size_t Size, typename Fill> TextBuffer& inPlace(Fill&& fill) {
        fill(room(Size));
        m_used += Size;
        return *this;
    }
    // `count` spaces.
    TextBuffer& spaces(std::size_t count) {
        std::memset(room(count), ' ', count);
        m_used += count;
        return *this;
    }

    std::string_view view() const { return {m_text.get(), m_used}; }
    std::size_t size() const { return m_used; }
    void clear() { m_used = 0; }

private:
    static constexpr std::size_t MaxDigits = 24;
    static constexpr std::size_t MinCapacity = 256;

    // Where `bytes` more can be written.
    char* room(std::size_t bytes) {
        if (m_capacity - m_used < bytes || !m_text) {
            grow(bytes);
        }
        return m_text.get() + m_used;
    }
    void grow(std::size_t bytes);

    std::unique_ptr<char[]> m_text; // left unset past m_used, so growing costs no pass of zeros
    std::size_t m_capacity = 0;
    std::size_t m_used = 0;
};

} // namespace cli
