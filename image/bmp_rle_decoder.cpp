#include "image/bmp_rle_decoder.h"

#include "image/bmp_error.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace image {

namespace {

enum : std::uint8_t { EndOfLine = 0, EndOfBitmap = 1, Delta = 2 };

// Run-length data is read in pieces of this size, so that a file padded far beyond its codes
// costs no more than a short one.
constexpr std::size_t PieceBytes = 64 * 1024;

// The bytes of `source` from `offset` on, one at a time.
class ByteStream {
public:
    ByteStream(BmpSource& source, std::uint64_t offset) : m_source(source), m_offset(offset) {}

    std::uint8_t next() {
        if (m_at == m_piece.size()) {
            refill();
        }
        return m_piece[m_at++];
    }

private:
    void refill() {
        m_offset += m_piece.size();
        if (m_offset >= m_source.size()) {
            throw BmpError(BmpError::Kind::Truncated);
        }
        m_piece = m_source.read(m_offset, static_cast<std::size_t>(std::min<std::uint64_t>(
                                              PieceBytes, m_source.size() - m_offset)));
        m_at = 0;
    }

    BmpSource& m_source;
    std::uint64_t m_offset;
    std::span<const std::uint8_t> m_piece;
    std::size_t m_at = 0;
};

// Goes through the codes and tells `sink` the pixels they set, clipped to the picture:
// run(stored, x, end, first, second) for pixels [x, end) of stored row `stored`, which alternate
// between palette indices `first` and `second` (the same index in RLE8), and
// put(stored, x, index) for one pixel of an absolute run.
template <typename Sink> void WalkRle(ByteStream& in, const BmpInfo& info, Sink& sink) {
    const int width = info.width;
    const bool fourBits = info.compression == BmpCompression::Rle4;
    // x never passes width: whatever lies beyond is clipped, and later pixels of the row with it.
    int x = 0;
    int stored = 0;
    for (;;) {
        const int count = in.next();
        const std::uint8_t code = in.next();
        if (count > 0) {
            const int end = std::min(width, x + count);
            if (x < end) {
                if (fourBits) {
                    sink.run(stored, x, end, code >> 4, code & 0x0F);
                } else {
                    sink.run(stored, x, end, code, code);
                }
            }
            x = end;
            continue;
        }
        switch (code) {
        case EndOfLine:
            x = 0;
            if (++stored >= info.height) {
                return;
            }
            break;
        case EndOfBitmap:
            return;
        case Delta: {
            const int right = in.next();
            const int up = in.next();
            x = std::min(width, x + right);
            stored += up;
            if (stored >= info.height) {
                return;
            }
            break;
        }
        default: {
            // Absolute mode: `code` pixels stored as they are, padded to a 16-bit boundary.
            const int pixels = code;
            const int bytes = fourBits ? (pixels + 1) / 2 : pixels;
            for (int i = 0; i < bytes; ++i) {
                const std::uint8_t byte = in.next();
                if (fourBits) {
                    const int first = 2 * i;
                    if (x < width) {
                        sink.put(stored, x++, byte >> 4);
                    }
                    if (first + 1 < pixels && x < width) {
                        sink.put(stored, x++, byte & 0x0F);
                    }
                } else if (x < width) {
                    sink.put(stored, x++, byte);
                }
            }
            if (bytes % 2 != 0) {
                in.next();
            }
            break;
        }
        }
    }
}

// Notes whether any pixel set names an entry past the colour table.
class IndexCheck {
public:
    explicit IndexCheck(const BmpPalette& palette) : m_palette(palette) {}

    void run(int, int x, int end, int first, int second) {
        check(first);
        if (end - x > 1) {
            check(second);
        }
    }
    void put(int, int, int index) { check(index); }

    bool allNameAColor() const { return m_allNameAColor; }

private:
    void check(int index) {
        if ((m_palette[static_cast<std::size_t>(index)] & Bitmap::OpaqueBits) == 0) {
            m_allNameAColor = false;
        }
    }

    const BmpPalette& m_palette;
    bool m_allNameAColor = true;
};

class PixelWriter {
public:
    PixelWriter(const BmpInfo& info, const BmpPalette& palette, Bitmap& bitmap)
        : m_info(info), m_palette(palette), m_bits(bitmap.mutableRow(0)) {}

    void run(int stored, int x, int end, int first, int second) {
        std::uint32_t* row = rowOf(stored);
        if (first == second) {
            std::fill(row + x, row + end, m_palette[static_cast<std::size_t>(first)]);
            return;
        }
        const std::uint32_t colors[2] = {m_palette[static_cast<std::size_t>(first)],
                                         m_palette[static_cast<std::size_t>(second)]};
        for (int i = 0; x < end; ++i, ++x) {
            row[x] = colors[i & 1];
        }
    }
    void put(int stored, int x, int index) {
        rowOf(stored)[x] = m_palette[static_cast<std::size_t>(index)];
    }

private:
    std::uint32_t* rowOf(int stored) const {
        return m_bits + static_cast<std::size_t>(m_info.pictureRow(stored)) *
                            static_cast<std::size_t>(m_info.width);
    }

    const BmpInfo& m_info;
    const BmpPalette& m_palette;
    std::uint32_t* m_bits;
};

} // namespace

Bitmap DecodeBmpRle(BmpSource& source, const BmpInfo& info, const BmpPalette& palette) {
    IndexCheck check(palette);
    ByteStream codes(source, info.pixelOffset);
    WalkRle(codes, info, check);
    if (!check.allNameAColor()) {
        throw BmpError(BmpError::Kind::Bad);
    }
    // Every pixel the codes leave unset takes entry 0: filling the picture with it when it is made
    // touches each page of it once.
    Bitmap bitmap(info.width, info.height, static_cast<ColorValue>(palette[0] & 0xFFFFFFu));
    PixelWriter writer(info, palette, bitmap);
    ByteStream again(source, info.pixelOffset);
    WalkRle(again, info, writer);
    return bitmap;
}

} // namespace image
