#pragma once

#include "image/bitmap.h"

#include <cstddef>
#include <cstdint>

namespace image {

// The pixels of a picture as a decoder makes them, one row after another, in memory that grows
// with the rows made rather than with the size the file declares. Its steps halve the way to the
// whole picture, so that the last copy costs at most half a picture more.
class GrowingPixels {
public:
    // For `total` words in all, made in pieces of at most `piece` words.
    GrowingPixels(std::size_t total, std::size_t piece);

    // Room for the next `count` words, which the caller fills; valid until the next call.
    std::uint32_t* append(std::size_t count);

    std::size_t size() const { return m_pixels.size(); }
    const std::uint32_t* data() const { return m_pixels.data(); }

    // The words made, which this no longer holds.
    Bitmap::Pixels take() { return std::move(m_pixels); }

private:
    // 16 MiB: a picture of up to 2048 x 2048 is made in one step, without copies, and a file
    // that holds little costs little more than that.
    static constexpr std::size_t FirstStepWords = std::size_t{1} << 22;

    std::size_t m_total;
    std::size_t m_firstStep;
    Bitmap::Pixels m_pixels;
};

} // namespace image
