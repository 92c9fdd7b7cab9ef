#pragma once

#include <cstdint>
#include <vector>

namespace image {

// One colour channel of a bit-field pixel: a contiguous run of set bits whose value is scaled to
// 0..255, rounded to the nearest step, so that a full channel of any width gives 255.
class ChannelMask {
public:
    // True when `mask` has at least one set bit and all its set bits are adjacent.
    static bool isContiguous(std::uint32_t mask);

    // `mask` must be contiguous.
    explicit ChannelMask(std::uint32_t mask);

    int shift() const { return m_shift; }
    int bits() const { return m_bits; }

    std::uint8_t value(std::uint32_t pixel) const {
        const std::uint32_t raw = (pixel & m_mask) >> m_shift;
        return m_table.empty() ? scale(raw, m_bits) : m_table[raw];
    }

    // `raw`, a value of `bits` bits, scaled to 0..255.
    static std::uint8_t scale(std::uint32_t raw, int bits);

private:
    // Wider channels are scaled per pixel rather than through a table of 2^bits entries.
    static constexpr int MaxTableBits = 16;

    std::uint32_t m_mask;
    int m_shift = 0;
    int m_bits = 0;
    std::vector<std::uint8_t> m_table;
};

} // namespace image
