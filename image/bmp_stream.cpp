#include "image/bmp_stream.h"

#include "image/bitmap.h"
#include "image/bmp_error.h"
#include "image/bmp_info.h"

#include <algorithm>
#include <limits>

namespace image {

namespace {

// The bytes from the start of the file that the picture described by `info` needs. Run-length
// data has no declared size: no encoder spends more than two bytes a pixel and two a row.
std::uint64_t NeededBytes(const BmpInfo& info, bool withPixels) {
    const std::uint64_t tableEnd =
        info.colorTableOffset + static_cast<std::uint64_t>(info.colorTableEntries) *
                                    static_cast<std::uint64_t>(info.colorTableEntrySize);
    if (!withPixels) {
        return tableEnd;
    }
    const auto width = static_cast<std::uint64_t>(info.width);
    const auto height = static_cast<std::uint64_t>(info.height);
    std::uint64_t pixelBytes = 0;
    if (info.compression == BmpCompression::Rle8 || info.compression == BmpCompression::Rle4) {
        pixelBytes = 2 * width * height + 2 * height + 2;
    } else {
        pixelBytes = info.rowStride() * (height - 1) +
                     (width * static_cast<std::uint64_t>(info.bitsPerPixel) + 7) / 8;
    }
    return std::max(tableEnd, info.pixelOffset + pixelBytes);
}

} // namespace

util::FileBytes ReadBmpBytes(ByteStream& stream, bool withPixels) {
    return ReadBmpBytes(stream, [withPixels](const BmpInfo&) { return withPixels; });
}

util::FileBytes ReadBmpBytes(ByteStream& stream,
                             const std::function<bool(const BmpInfo&)>& wantPixels) {
    util::FileBytes bytes(BmpHeadBytes);
    bytes.resize(stream.read(bytes.data(), bytes.size()));
    if (bytes.size() < BmpHeadBytes) {
        return bytes; // the whole file
    }
    const BmpInfo info = ReadBmpInfo(bytes, std::numeric_limits<std::uint64_t>::max());
    const bool withPixels = wantPixels(info);
    if (withPixels && Bitmap::ExceedsPixelLimit(info.width, info.height)) {
        throw BmpError(BmpError::Kind::OutOfMemory);
    }
    const std::uint64_t needed = NeededBytes(info, withPixels);
    // Room grows with what arrives, never past what the picture needs.
    while (bytes.size() < needed) {
        const std::size_t had = bytes.size();
        const auto room =
            static_cast<std::size_t>(std::min<std::uint64_t>(needed, std::uint64_t{had} * 2));
        bytes.resize(room);
        const std::size_t got = stream.read(bytes.data() + had, room - had);
        bytes.resize(had + got);
        if (had + got < room) {
            break;
        }
    }
    return bytes;
}

} // namespace image
