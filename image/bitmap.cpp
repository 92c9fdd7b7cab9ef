/*
 * Builds, edits and compares pictures whose pixel store is shared between copies. Writes go
 * through mutableRow, which first gives the picture its own store if another holds the same one,
 * so a change does not show in the copies. An empty picture has no store, so setPixel and the
 * comparison rule that case out before following the pointer.
 */
#include "image/bitmap.h"

#include <stdexcept>
#include <utility>

namespace image {

Bitmap::Bitmap(int width, int height, ColorValue fill) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("Bitmap size must not be negative");
    }
    // One zero side leaves both at 0: 5 x 0 becomes 0 x 0.
    if (width > 0 && height > 0) {
        m_width = width;
        m_height = height;
        m_pixels = std::make_shared<Pixels>(
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
            (static_cast<std::uint32_t>(fill) & 0xFFFFFFu) | OpaqueBits);
    }
}

Bitmap::Bitmap(int width, int height, Pixels pixels) {
    if (width < 0 || height < 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("Bitmap pixels must fill its size");
    }
    if (width > 0 && height > 0) {
        m_width = width;
        m_height = height;
        m_pixels = std::make_shared<Pixels>(std::move(pixels));
    }
}

bool Bitmap::hasTransparentPixels() const {
    const std::uint32_t* bits = constBits();
    const std::size_t count =
        static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    // Colour bits start at 0 and so cannot affect the result; one word with a top byte of 0 clears
    // the rest. No pixels give false.
    std::uint32_t all = OpaqueBits;
    for (std::size_t i = 0; i < count; ++i) {
        all &= bits[i];
    }
    return all != OpaqueBits;
}

void Bitmap::setPixel(int x, int y, ColorValue color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    mutableRow(y)[x] = (static_cast<std::uint32_t>(color) & 0xFFFFFFu) | OpaqueBits;
}

std::uint32_t* Bitmap::mutableRow(int y) {
    detach();
    return m_pixels->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
}

void Bitmap::detach() {
    if (m_pixels && m_pixels.use_count() > 1) {
        m_pixels = std::make_shared<Pixels>(*m_pixels);
    }
}

bool operator==(const Bitmap& a, const Bitmap& b) {
    if (a.m_width != b.m_width || a.m_height != b.m_height) {
        return false;
    }
    // A shared store settles equality without reading any pixels.
    return a.m_pixels == b.m_pixels || a.isEmpty() || *a.m_pixels == *b.m_pixels;
}

} // namespace image
