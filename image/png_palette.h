#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace image {

// The PLTE chunk of an indexed PNG as Bitmap words, which turns rows of palette indices into
// pixels. The library gives an index past the palette the colour black; here it is refused, as
// the BMP decoder refuses one past its colour table.
class PngPalette {
public:
    // Words by palette index, at most 256, each with Bitmap::OpaqueBits or a top byte of 0.
    explicit PngPalette(std::vector<std::uint32_t> words);

    // The pixels that `count` indices of `bitDepth` bits (1, 2, 4 or 8) name, packed from the
    // high bits of the first byte of `packed` on as a PNG row holds them. Throws PngError for an
    // index past the palette.
    void expand(const std::uint8_t* packed, std::size_t count, int bitDepth,
                std::uint32_t* pixels) const;

private:
    std::vector<std::uint32_t> m_words;
};

} // namespace image
