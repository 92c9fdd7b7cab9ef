#include "image/bmp_head.h"

#include "image/bmp_error.h"

#include <algorithm>

namespace image {

namespace {

// Room for the headers, masks and colour table of any usual BMP.
constexpr std::size_t HeadBytes = 64 * 1024;

} // namespace

BmpHead ReadBmpHead(BmpSource& source) {
    const auto whole = static_cast<std::size_t>(source.size());
    const auto head = source.read(0, std::min(whole, HeadBytes));
    try {
        return {ReadBmpInfo(head), head};
    } catch (const BmpError& error) {
        if (error.kind() != BmpError::Kind::Truncated || head.size() == whole) {
            throw;
        }
    }
    const auto all = source.read(0, whole);
    return {ReadBmpInfo(all), all};
}

} // namespace image
