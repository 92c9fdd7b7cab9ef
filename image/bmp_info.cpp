#include "image/bmp_info.h"

#include "image/bmp_error.h"
#include "image/channel_mask.h"
#include "util/byte_reader.h"

#include <algorithm>
#include <cstdint>

namespace image {

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
// Headers at least this long hold the three colour masks themselves (from byte 40 on).
constexpr std::uint32_t HeaderWithMasksSize = 52;
// Headers at least this long also hold an alpha mask (from byte 52 on).
constexpr std::uint32_t HeaderWithAlphaMaskSize = 56;
// A side longer than this could not fit into the memory allowed for a picture, whatever the other.
constexpr std::int64_t MaxSide = std::int64_t{1} << 28;

enum : std::uint32_t {
    CompressionRgb = 0,
    CompressionRle8 = 1,
    CompressionRle4 = 2,
    CompressionBitfields = 3,
    CompressionJpeg = 4,
    CompressionPng = 5,
    CompressionAlphaBitfields = 6,
    CompressionCmyk = 11,
    CompressionCmykRle8 = 12,
    CompressionCmykRle4 = 13,
};

[[noreturn]] void Fail(BmpError::Kind kind) {
    throw BmpError(kind);
}

void CheckBitsPerPixel(int bits) {
    switch (bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return;
    case 0: // the depth of embedded JPEG and PNG pictures
    case 2:
    case 64:
        Fail(BmpError::Kind::Unsupported);
    default:
        Fail(BmpError::Kind::Bad);
    }
}

BmpCompression CompressionFor(std::uint32_t value, int bits) {
    switch (value) {
    case CompressionRgb:
        return BmpCompression::None;
    case CompressionRle8:
        if (bits != 8) {
            Fail(BmpError::Kind::Bad);
        }
        return BmpCompression::Rle8;
    case CompressionRle4:
        if (bits != 4) {
            Fail(BmpError::Kind::Bad);
        }
        return BmpCompression::Rle4;
    case CompressionBitfields:
        if (bits != 16 && bits != 32) {
            Fail(BmpError::Kind::Bad);
        }
        return BmpCompression::Bitfields;
    case CompressionJpeg:
    case CompressionPng:
    case CompressionAlphaBitfields:
    case CompressionCmyk:
    case CompressionCmykRle8:
    case CompressionCmykRle4:
        Fail(BmpError::Kind::Unsupported);
    default:
        Fail(BmpError::Kind::Bad);
    }
}

// Stores the width and the height, whose sign gives the row order.
void SetSize(BmpInfo& info, std::int64_t width, std::int64_t height) {
    // Compared as 64-bit values, so a height of -2^31, which cannot be negated, is out of range.
    if (width <= 0 || width > MaxSide || height == 0 || height < -MaxSide || height > MaxSide) {
        Fail(BmpError::Kind::Bad);
    }
    info.width = static_cast<int>(width);
    info.topDown = height < 0;
    info.height = static_cast<int>(height < 0 ? -height : height);
}

void CheckMasks(const BmpInfo& info) {
    for (std::uint32_t mask : {info.redMask, info.greenMask, info.blueMask}) {
        if (!ChannelMask::isContiguous(mask)) {
            Fail(BmpError::Kind::Bad);
        }
    }
    if ((info.redMask & info.greenMask) != 0 || (info.redMask & info.blueMask) != 0 ||
        (info.greenMask & info.blueMask) != 0) {
        Fail(BmpError::Kind::Bad);
    }
    if (info.bitsPerPixel == 16 && ((info.redMask | info.greenMask | info.blueMask) >> 16) != 0) {
        Fail(BmpError::Kind::Bad);
    }
}

// The alpha mask when it is one that pixels can be read with, else 0: files from before alpha
// masks were read keep loading as they did.
std::uint32_t UsableAlphaMask(const BmpInfo& info, std::uint32_t mask) {
    const std::uint32_t colors = info.redMask | info.greenMask | info.blueMask;
    if (!ChannelMask::isContiguous(mask) || (mask & colors) != 0 ||
        (info.bitsPerPixel == 16 && (mask >> 16) != 0)) {
        return 0;
    }
    return mask;
}

void SetFixedMasks(BmpInfo& info) {
    if (info.bitsPerPixel == 16) {
        info.redMask = 0x7C00;
        info.greenMask = 0x03E0;
        info.blueMask = 0x001F;
    } else if (info.bitsPerPixel == 32) {
        info.redMask = 0x00FF0000;
        info.greenMask = 0x0000FF00;
        info.blueMask = 0x000000FF;
    }
}

// Fails as Truncated unless the file's first `end` bytes are all there.
void Need(std::uint64_t end, std::uint64_t fileSize) {
    if (end > fileSize) {
        Fail(BmpError::Kind::Truncated);
    }
}

// `head` holds the file's first bytes, `fileSize` of them in all. Headers may be declared up to
// 4 GiB long; only the fields used are read, and the rest is only checked to be there.
BmpInfo ReadInfo(util::ByteReader& head, std::uint64_t fileSize) {
    util::ByteReader fileHeader(head.readBytes(FileHeaderSize));
    if (fileHeader.readU8() != 'B' || fileHeader.readU8() != 'M') {
        Fail(BmpError::Kind::Bad);
    }
    fileHeader.skip(8); // file size and two reserved words, which nothing relies on
    BmpInfo info;
    info.pixelOffset = fileHeader.readU32();

    info.headerSize = head.readU32();
    if (info.headerSize != CoreHeaderSize && info.headerSize < InfoHeaderSize) {
        Fail(BmpError::Kind::Bad);
    }
    std::uint64_t headerEnd = FileHeaderSize + std::uint64_t{info.headerSize};
    Need(headerEnd, fileSize);
    util::ByteReader header(head.readBytes(std::min(info.headerSize, HeaderWithAlphaMaskSize) - 4));

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t compression = CompressionRgb;
    std::uint32_t colorsUsed = 0;
    int planes = 0;
    if (info.headerSize == CoreHeaderSize) {
        info.headerKind = BmpHeaderKind::Core;
        info.colorTableEntrySize = 3;
        width = header.readU16();
        height = header.readU16();
        planes = header.readU16();
        info.bitsPerPixel = header.readU16();
    } else {
        info.headerKind =
            info.headerSize == InfoHeaderSize ? BmpHeaderKind::Info : BmpHeaderKind::Extended;
        width = header.readI32();
        height = header.readI32();
        planes = header.readU16();
        info.bitsPerPixel = header.readU16();
        compression = header.readU32();
        header.skip(12); // image size and resolution, which nothing relies on
        colorsUsed = header.readU32();
        header.skip(4); // important colours
    }
    if (planes != 1) {
        Fail(BmpError::Kind::Bad);
    }
    SetSize(info, width, height);
    CheckBitsPerPixel(info.bitsPerPixel);
    info.compression = CompressionFor(compression, info.bitsPerPixel);

    if (info.compression == BmpCompression::Bitfields) {
        util::ByteReader* masks = &header;
        if (info.headerSize < HeaderWithMasksSize) {
            // The masks follow a shorter header, within the first 80 bytes of the file.
            Need(headerEnd + 12, fileSize);
            head.seek(static_cast<std::size_t>(headerEnd));
            masks = &head;
            headerEnd += 12;
        }
        info.redMask = masks->readU32();
        info.greenMask = masks->readU32();
        info.blueMask = masks->readU32();
        CheckMasks(info);
        if (info.headerSize >= HeaderWithAlphaMaskSize) {
            info.alphaMask = UsableAlphaMask(info, header.readU32());
        }
    } else {
        SetFixedMasks(info);
    }

    info.colorTableOffset = static_cast<std::size_t>(headerEnd);
    if (info.pixelOffset < headerEnd) {
        Fail(BmpError::Kind::Bad);
    }
    if (info.bitsPerPixel <= 8) {
        const std::uint32_t full = std::uint32_t{1} << info.bitsPerPixel;
        if (colorsUsed > full) {
            Fail(BmpError::Kind::Bad);
        }
        info.colorTableEntries = static_cast<int>(colorsUsed == 0 ? full : colorsUsed);
        Need(headerEnd + static_cast<std::uint64_t>(info.colorTableEntries) *
                             static_cast<std::uint64_t>(info.colorTableEntrySize),
             fileSize);
    }
    return info;
}

} // namespace

std::string_view BmpHeaderKindName(BmpHeaderKind kind) {
    switch (kind) {
    case BmpHeaderKind::Core:
        return "core";
    case BmpHeaderKind::Info:
        return "info";
    case BmpHeaderKind::Extended:
        return "extended";
    }
    return "?";
}

std::string_view BmpCompressionName(BmpCompression kind) {
    switch (kind) {
    case BmpCompression::None:
        return "none";
    case BmpCompression::Bitfields:
        return "bitfields";
    case BmpCompression::Rle8:
        return "rle8";
    case BmpCompression::Rle4:
        return "rle4";
    }
    return "?";
}

BmpInfo ReadBmpInfo(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
    util::ByteReader reader(head);
    try {
        return ReadInfo(reader, fileSize);
    } catch (const util::ByteReader::OutOfData&) {
        throw BmpError(BmpError::Kind::Truncated);
    }
}

BmpInfo ReadBmpInfo(std::span<const std::uint8_t> bytes) {
    return ReadBmpInfo(bytes, bytes.size());
}

} // namespace image
