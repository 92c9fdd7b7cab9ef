/*
 * Scales one channel of a pixel to a byte, through a table filled at construction for up to 16
 * bits.
 */
#include "image/channel_mask.h"

#include <bit>

namespace image {

bool ChannelMask::isContiguous(std::uint32_t mask) {
    if (mask == 0) {
        return false;
    }
    const std::uint32_t low = mask >> std::countr_zero(mask);
    // A run of ones plus 1 shares no bit with it: 0111 & 1000 is 0, while 101 & 110 leaves 100.
    return (low & (low + 1)) == 0;
}

ChannelMask::ChannelMask(std::uint32_t mask)
    : m_mask(mask), m_shift(std::countr_zero(mask)), m_bits(std::popcount(mask)) {
    if (m_bits <= MaxTableBits) {
        m_table.resize(std::size_t{1} << m_bits);
        for (std::size_t raw = 0; raw < m_table.size(); ++raw) {
            m_table[raw] = scale(static_cast<std::uint32_t>(raw), m_bits);
        }
    }
}

std::uint8_t ChannelMask::scale(std::uint32_t raw, int bits) {
    const std::uint64_t max = (std::uint64_t{1} << bits) - 1;
    // Adding max / 2 rounds to nearest: raw 16 of 5 bits gives (4080 + 15) / 31 = 132.
    return static_cast<std::uint8_t>((std::uint64_t{raw} * 255 + max / 2) / max);
}

} // namespace image
