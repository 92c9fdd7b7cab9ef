#pragma once

#include "image/bitmap.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace cli {

// The pixel count and first position of every colour of a picture, in one table of every colour
// a pixel can have (128 MiB of address space, taken in huge pages as pixels first touch them):
// a picture of millions of colours is counted without a lookup structure that grows with them.
class ColorTally {
public:
    // One colour: its pixels and the index (y * width + x) of its first pixel in scan order.
    struct Entry {
        image::ColorValue color = 0;
        std::uint32_t pixels = 0;
        std::uint32_t first = 0;
    };

    explicit ColorTally(const image::Bitmap& picture);

    // The `limit` colours with the most pixels, the most first, equal counts by colour value.
    std::vector<Entry> largest(std::size_t limit) const;

    std::size_t distinct() const { return m_distinct; }
    std::uint64_t pixels() const { return m_pixels; }
    int width() const { return m_width; }

private:
    struct Slot {
        std::uint32_t pixels = 0;
        std::uint32_t first = 0;
    };
    struct Free {
        void operator()(Slot* slots) const noexcept;
    };

    std::unique_ptr<Slot[], Free> m_slots; // by colour value; none for an empty picture
    std::array<bool, 256> m_touched{};     // by blue value: whether a pixel has one
    std::size_t m_distinct = 0;
    std::uint64_t m_pixels = 0;
    int m_width = 0;
};

} // namespace cli
