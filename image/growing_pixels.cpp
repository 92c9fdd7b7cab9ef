#include "image/growing_pixels.h"

#include <algorithm>

namespace image {

GrowingPixels::GrowingPixels(std::size_t total, std::size_t piece) : m_total(total) {
    // total / 2^k for the smallest step that holds a piece and FirstStepWords, so that doubling
    // ends on total.
    m_firstStep = total;
    while (m_firstStep / 2 >= std::max(piece, FirstStepWords)) {
        m_firstStep /= 2;
    }
}

std::uint32_t* GrowingPixels::append(std::size_t count) {
    const std::size_t used = m_pixels.size();
    if (used + count > m_pixels.capacity()) {
        std::size_t room = std::max(m_pixels.capacity(), m_firstStep);
        while (room < used + count) {
            room *= 2;
        }
        m_pixels.reserve(std::min(room, m_total));
    }
    m_pixels.resize(used + count);
    return m_pixels.data() + used;
}

} // namespace image
