#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The texts of colour distances by their squares, each made once and kept: with two decimals, or
// as JSON writes a double, the shortest text that reads back, with ".0" when that is a whole
// number.
class DistanceTexts {
public:
    enum class Style { TwoDecimals, Json };

    explicit DistanceTexts(Style style) : m_style(style) {}

    // The distance sqrt(squared); valid until the next call.
    std::string_view text(std::uint32_t squared) {
        if (squared >= m_starts.size() || m_starts[squared] == 0) {
            make(squared);
        }
        const std::uint32_t start = m_starts[squared];
        return {m_texts.data() + start + 1, static_cast<std::size_t>(m_texts[start])};
    }

private:
    void make(std::uint32_t squared);

    Style m_style;
    std::vector<std::uint32_t> m_starts; // by square, into m_texts; 0 until made
    std::string m_texts{'\0'};           // each a length and the characters
};

} // namespace cli
