#pragma once

#include <cstdint>
#include <span>

namespace image {

// Changes the pixels of a picture on their way to the screen, a row at a time, leaving the
// picture itself as it is. Pixels are Bitmap words and must keep Bitmap::OpaqueBits set.
class RowFilter {
public:
    virtual ~RowFilter() = default;

    virtual void filter(std::span<std::uint32_t> pixels) const = 0;
};

} // namespace image
