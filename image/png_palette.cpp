/*
 * Unpacks rows of 1-, 2-, 4- or 8-bit palette indices into pixel words, refusing an index the
 * palette lacks.
 */
#include "image/png_palette.h"

#include "image/png_error.h"

#include <string>
#include <utility>

namespace image {

PngPalette::PngPalette(std::vector<std::uint32_t> words) : m_words(std::move(words)) {}

void PngPalette::expand(const std::uint8_t* packed, std::size_t count, int bitDepth,
                        std::uint32_t* pixels) const {
    const std::size_t depth = static_cast<std::size_t>(bitDepth);
    const unsigned mask = (1u << depth) - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t bit = i * depth;
        // At depth 2, index 5 starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4, masked
        // with 3.
        const unsigned index =
            depth == 8 ? packed[i] : (packed[bit / 8] >> (8 - depth - bit % 8)) & mask;
        // Checked before the lookup; pixels before the bad one are already written when this
        // throws.
        if (index >= m_words.size()) {
            throw PngError(PngError::Kind::Bad, "a pixel names palette entry " +
                                                    std::to_string(index) +
                                                    ", past the palette's " +
                                                    std::to_string(m_words.size()) + " colours");
        }
        pixels[i] = m_words[index];
    }
}

} // namespace image
