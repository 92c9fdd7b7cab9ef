/*
 * Makes the text of a distance at its first request and appends it to one shared string, where
 * later requests find it by its square.
 */
#include "cli/distance_texts.h"

#include "reports/distance_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace cli {

void DistanceTexts::make(std::uint32_t squared) {
    if (squared >= m_starts.size()) {
        m_starts.resize(std::max<std::size_t>(std::size_t{squared} + 1, m_starts.size() * 2), 0);
    }
    char digits[32];
    const double distance = std::sqrt(static_cast<double>(squared));
    char* end = nullptr;
    if (m_style == Style::Json) {
        end = std::to_chars(digits, digits + sizeof digits, distance).ptr;
        // A square of 4 gives "2", which becomes "2.0"; 2 gives a text with a point, kept as it
        // is.
        if (std::find_if(digits, end, [](char c) { return c == '.' || c == 'e'; }) == end) {
            *end++ = '.';
            *end++ = '0';
        }
    } else {
        const std::string text = TwoDecimalDistanceText(distance);
        end = std::copy(text.begin(), text.end(), digits);
    }
    // Taken before the length byte goes in; never 0, as the string begins with a filler byte.
    m_starts[squared] = static_cast<std::uint32_t>(m_texts.size());
    m_texts += static_cast<char>(end - digits);
    m_texts.append(digits, end);
}

} // namespace cli
