/*
 * Parses the headers from one bounded read, which the min keeps inside a shorter source.
 */
#include "image/bmp_head.h"

#include <algorithm>

namespace image {

BmpInfo ReadBmpHead(BmpSource& source) {
    const std::uint64_t size = source.size();
    const auto head =
        source.read(0, static_cast<std::size_t>(std::min<std::uint64_t>(size, BmpHeadBytes)));
    return ReadBmpInfo(head, size);
}

} // namespace image
