#pragma once

#include "image/color_value.h"
#include "util/huge_page_allocator.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace image {

// A picture of 32-bit pixels, each stored as the little-endian word R | G << 8 | B << 16 |
// 0xFF << 24 (bytes R, G, B, X in memory), so a pixel's ColorValue is its low 24 bits and the
// pixels can be shown as RGBX8888 without conversion. A fully transparent pixel of the file keeps
// the colour stored under it and a top byte of 0 instead of 0xFF. Copies share their pixels until
// one of them is changed. Reading outside the picture gives 0; writing outside it does nothing.
class Bitmap {
public:
    static constexpr std::uint32_t OpaqueBits = 0xFF000000u;

    // Whether a stored word is a fully transparent pixel.
    static constexpr bool IsTransparent(std::uint32_t word) { return word < (1u << 24); }
    // The most memory a decoded picture may take; decoders refuse larger ones before allocating.
    static constexpr std::uint64_t MaxPixelBytes = std::uint64_t{1} << 30;

    // Whether a width x height picture would take more than MaxPixelBytes.
    static constexpr bool ExceedsPixelLimit(int width, int height) {
        return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
                   sizeof(std::uint32_t) >
               MaxPixelBytes;
    }

    // Pixel memory, as decoders fill it before a picture adopts it.
    using Pixels = std::vector<std::uint32_t, util::HugePageAllocator<std::uint32_t>>;

    Bitmap() = default;
    // A width x height picture of colour `fill`, black by default. Throws std::bad_alloc when
    // memory runs out.
    Bitmap(int width, int height, ColorValue fill = 0);
    // A width x height picture that takes `pixels`: width * height words, each with OpaqueBits or,
    // for a fully transparent pixel, a top byte of 0.
    Bitmap(int width, int height, Pixels pixels);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    // Whether some pixel is fully transparent, in one pass without branches.
    bool hasTransparentPixels() const;

    ColorValue pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
            return 0;
        }
        return static_cast<ColorValue>(row(y)[x] & 0xFFFFFFu);
    }
    // Sets an opaque pixel.
    void setPixel(int x, int y, ColorValue color);

    // Row y, width() words; y must lie inside the picture.
    const std::uint32_t* row(int y) const {
        return m_pixels->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
    }
    // Row y for writing; unshares the pixels first. Words written must have a top byte of 0xFF
    // (OpaqueBits) or 0 (fully transparent).
    std::uint32_t* mutableRow(int y);

    const std::uint32_t* constBits() const { return m_pixels ? m_pixels->data() : nullptr; }

    // True when both share one pixel store (for tests of copy on write).
    bool sharesPixelsWith(const Bitmap& other) const { return m_pixels == other.m_pixels; }

    friend bool operator==(const Bitmap& a, const Bitmap& b);

private:
    void detach();

    int m_width = 0;
    int m_height = 0;
    std::shared_ptr<Pixels> m_pixels;
};

} // namespace image
