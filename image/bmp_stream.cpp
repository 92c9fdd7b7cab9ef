#include "image/bmp_stream.h"

#include "image/bitmap.h"
#include "image/bmp_decoder.h"
#include "image/bmp_error.h"
#include "image/bmp_info.h"

#include <algorithm>
#include <limits>

namespace image {

namespace {

// The end of the colour table, counted from the start of the file.
std::uint64_t TableEnd(const BmpInfo& info) {
    return info.colorTableOffset + static_cast<std::uint64_t>(info.colorTableEntries) *
                                       static_cast<std::uint64_t>(info.colorTableEntrySize);
}

bool IsRunLength(const BmpInfo& info) {
    return info.compression == BmpCompression::Rle8 || info.compression == BmpCompression::Rle4;
}

// The bytes from the start of the file that the picture described by `info` needs. Run-length
// data has no declared size: no encoder spends more than two bytes a pixel and two a row.
std::uint64_t NeededBytes(const BmpInfo& info, bool withPixels) {
    const std::uint64_t tableEnd = TableEnd(info);
    if (!withPixels) {
        return tableEnd;
    }
    const auto width = static_cast<std::uint64_t>(info.width);
    const auto height = static_cast<std::uint64_t>(info.height);
    std::uint64_t pixelBytes = 0;
    if (IsRunLength(info)) {
        pixelBytes = 2 * width * height + 2 * height + 2;
    } else {
        pixelBytes = info.rowStride() * (height - 1) +
                     (width * static_cast<std::uint64_t>(info.bitsPerPixel) + 7) / 8;
    }
    return std::max(tableEnd, info.pixelOffset + pixelBytes);
}

// Reads on into `bytes` until they are `needed` long or the stream ends. Room grows with what
// arrives, never past what the picture needs.
void ReadOn(ByteStream& stream, util::FileBytes& bytes, std::uint64_t needed) {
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
    ReadOn(stream, bytes, NeededBytes(info, withPixels));
    return bytes;
}

BmpStreamRead ReadBmpStream(ByteStream& stream, Transparency transparency,
                            const std::function<bool(const BmpInfo&)>& wantPixels) {
    BmpStreamRead read;
    bool rowByRow = false;
    std::uint64_t start = 0;
    read.bytes = ReadBmpBytes(stream, [&](const BmpInfo& info) {
        const bool withPixels = wantPixels(info);
        if (withPixels && Bitmap::ExceedsPixelLimit(info.width, info.height)) {
            throw BmpError(BmpError::Kind::OutOfMemory);
        }
        rowByRow = withPixels && !IsRunLength(info);
        start = std::max<std::uint64_t>(TableEnd(info), info.pixelOffset);
        return withPixels && !rowByRow;
    });
    if (rowByRow) {
        ReadOn(stream, read.bytes, start);
        // A stream that ends before its pixels is decoded from its bytes, as ReadBmpBytes has
        // them, so that it fails as they do.
        if (read.bytes.size() >= start) {
            read.pixels = DecodeBmpRows(read.bytes, stream, transparency);
        }
    }
    return read;
}

} // namespace image
