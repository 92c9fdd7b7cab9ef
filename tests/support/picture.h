#pragma once

#include "image/bitmap.h"

#include <cstddef>
#include <vector>

namespace testsupport {

// A picture of `width` x `height` from its pixels in scan order.
inline image::Bitmap Picture(int width, int height, const std::vector<image::ColorValue>& pixels) {
    image::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, pixels.at(static_cast<std::size_t>(y * width + x)));
        }
    }
    return picture;
}

} // namespace testsupport
