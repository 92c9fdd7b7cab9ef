#pragma once

// Builds BMP files in memory for tests and benchmarks: field by field through BmpFields (any
// value, valid or not, and run-length codes written by hand), or from a Bitmap through EncodeBmp.

#include "image/bitmap.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace testsupport {

// Values of the compression field.
enum BmpCompressionCode : std::uint32_t {
    BmpRgb = 0,
    BmpRle8 = 1,
    BmpRle4 = 2,
    BmpBitfields = 3,
    BmpJpeg = 4,
    BmpPng = 5,
};

// Run-length escape codes, each the second byte after a 0.
enum BmpRleEscape : std::uint8_t { RleEndOfLine = 0, RleEndOfBitmap = 1, RleDelta = 2 };

// A BMP file, field by field, written as given.
struct BmpFields {
    // 12 is the core header; any other size gets the 40-byte information header, cut (never
    // below its size field) or padded with zeros to that size.
    std::uint32_t headerSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1; // negative for top-down rows
    std::uint16_t planes = 1;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = BmpRgb;
    std::uint32_t colorsUsed = 0;
    // Red, green, blue (and alpha) masks: after a header shorter than 52 bytes, inside a longer
    // one from its byte 40 on.
    std::vector<std::uint32_t> masks{};
    std::vector<image::ColorValue> colorTable; // 3-byte entries after a core header, else 4
    std::vector<std::uint8_t> pixels;          // stored rows with padding, or run-length codes
    std::optional<std::uint32_t> pixelOffset;  // default: right after the colour table

    std::vector<std::uint8_t> bytes() const {
        const bool core = headerSize == 12;
        const bool masksInside = !core && headerSize >= 52;
        std::vector<std::uint8_t> header;
        Put32(header, headerSize);
        if (core) {
            Put16(header, static_cast<std::uint16_t>(width));
            Put16(header, static_cast<std::uint16_t>(height));
            Put16(header, planes);
            Put16(header, bitsPerPixel);
        } else {
            Put32(header, static_cast<std::uint32_t>(width));
            Put32(header, static_cast<std::uint32_t>(height));
            Put16(header, planes);
            Put16(header, bitsPerPixel);
            Put32(header, compression);
            Put32(header, static_cast<std::uint32_t>(pixels.size()));
            Put32(header, 2835); // 72 dots per inch, in dots per metre
            Put32(header, 2835);
            Put32(header, colorsUsed);
            Put32(header, 0);
            if (masksInside) {
                for (std::uint32_t mask : masks) {
                    Put32(header, mask);
                }
            }
            header.resize(std::max<std::size_t>(headerSize, 4), 0);
        }
        if (!masksInside) {
            for (std::uint32_t mask : masks) {
                Put32(header, mask);
            }
        }
        for (image::ColorValue color : colorTable) {
            header.push_back(static_cast<std::uint8_t>(color >> 16));
            header.push_back(static_cast<std::uint8_t>(color >> 8));
            header.push_back(static_cast<std::uint8_t>(color));
            if (!core) {
                header.push_back(0);
            }
        }
        const std::size_t natural = 14 + header.size();
        const std::uint32_t offset = pixelOffset.value_or(static_cast<std::uint32_t>(natural));
        std::vector<std::uint8_t> file{'B', 'M'};
        Put32(file,
              static_cast<std::uint32_t>(std::max<std::size_t>(natural, offset) + pixels.size()));
        Put32(file, 0);
        Put32(file, offset);
        file.insert(file.end(), header.begin(), header.end());
        if (offset > file.size()) {
            file.resize(offset, 0);
        }
        file.insert(file.end(), pixels.begin(), pixels.end());
        return file;
    }

    static void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
        out.push_back(static_cast<std::uint8_t>(value));
        out.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    static void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
};

// Run-length codes for rows of palette indices, given in stored order: runs of three or more
// equal pixels are encoded runs, the rest absolute runs (or short encoded runs), every row but
// the last ends with end-of-line, and end-of-bitmap closes the data. RLE4 runs repeat one index.
inline std::vector<std::uint8_t> EncodeRle(const std::vector<std::vector<std::uint8_t>>& rows,
                                           int bitsPerPixel) {
    const bool fourBits = bitsPerPixel == 4;
    std::vector<std::uint8_t> out;
    auto encodedRun = [&](std::size_t count, std::uint8_t index) {
        out.push_back(static_cast<std::uint8_t>(count));
        out.push_back(fourBits ? static_cast<std::uint8_t>(index << 4 | index) : index);
    };
    auto absoluteRun = [&](const std::uint8_t* indices, std::size_t count) {
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(count));
        std::size_t written = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (!fourBits) {
                out.push_back(indices[i]);
                ++written;
            } else if (i % 2 == 0) {
                out.push_back(static_cast<std::uint8_t>(indices[i] << 4));
                ++written;
            } else {
                out.back() = static_cast<std::uint8_t>(out.back() | indices[i]);
            }
        }
        if (written % 2 != 0) {
            out.push_back(0);
        }
    };
    auto runLength = [](const std::vector<std::uint8_t>& row, std::size_t at) {
        std::size_t end = at + 1;
        while (end < row.size() && end - at < 255 && row[end] == row[at]) {
            ++end;
        }
        return end - at;
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        std::size_t x = 0;
        while (x < row.size()) {
            const std::size_t run = runLength(row, x);
            if (run >= 3) {
                encodedRun(run, row[x]);
                x += run;
                continue;
            }
            std::size_t end = x;
            while (end < row.size() && end - x < 255 && runLength(row, end) < 3) {
                ++end;
            }
            if (end - x >= 3) {
                absoluteRun(row.data() + x, end - x);
            } else {
                for (std::size_t i = x; i < end; ++i) {
                    encodedRun(1, row[i]);
                }
            }
            x = end;
        }
        if (r + 1 < rows.size()) {
            out.insert(out.end(), {0, RleEndOfLine});
        }
    }
    out.insert(out.end(), {0, RleEndOfBitmap});
    return out;
}

// What kind of BMP EncodeBmp makes.
struct BmpKind {
    std::uint32_t headerSize = 40;
    int bitsPerPixel = 24;
    std::uint32_t compression = BmpRgb; // BmpRle8 and BmpRle4 are encoded by EncodeRle
    // Bit-field masks, red, green, blue, for BmpBitfields.
    std::vector<std::uint32_t> masks{};
    bool topDown = false;
    // Indexed kinds: write all 2, 16 or 256 entries with a used-colour count of 0, rather than
    // only the picture's colours with their count.
    bool fullColorTable = false;
};

// `picture` as a BMP of `kind`. Indexed kinds get a colour table of the picture's colours in the
// order first met; bit fields keep each channel's top bits, rounded. Throws
// std::invalid_argument when the picture has more colours than the depth can index.
inline BmpFields BmpFieldsFor(const image::Bitmap& picture, const BmpKind& kind) {
    BmpFields fields;
    fields.headerSize = kind.headerSize;
    fields.width = picture.width();
    fields.height = kind.topDown ? -picture.height() : picture.height();
    fields.bitsPerPixel = static_cast<std::uint16_t>(kind.bitsPerPixel);
    fields.compression = kind.compression;
    fields.masks = kind.masks;
    const int width = picture.width();
    const int height = picture.height();
    auto pictureRow = [&](int stored) { return kind.topDown ? stored : height - 1 - stored; };

    if (kind.bitsPerPixel <= 8) {
        const std::size_t capacity = std::size_t{1} << kind.bitsPerPixel;
        std::unordered_map<image::ColorValue, std::uint8_t> indexOf;
        std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(height));
        for (int stored = 0; stored < height; ++stored) {
            for (int x = 0; x < width; ++x) {
                const image::ColorValue color = picture.pixel(x, pictureRow(stored));
                auto found = indexOf.find(color);
                if (found == indexOf.end()) {
                    if (fields.colorTable.size() == capacity) {
                        throw std::invalid_argument("too many colours for the depth");
                    }
                    found =
                        indexOf.emplace(color, static_cast<std::uint8_t>(fields.colorTable.size()))
                            .first;
                    fields.colorTable.push_back(color);
                }
                rows[static_cast<std::size_t>(stored)].push_back(found->second);
            }
        }
        if (kind.fullColorTable || kind.headerSize == 12) { // a core header has no count
            fields.colorTable.resize(capacity, 0);
        } else {
            fields.colorsUsed = static_cast<std::uint32_t>(fields.colorTable.size());
        }
        if (kind.compression == BmpRle8 || kind.compression == BmpRle4) {
            fields.pixels = EncodeRle(rows, kind.bitsPerPixel);
            return fields;
        }
        const std::size_t stride =
            (static_cast<std::size_t>(width) * kind.bitsPerPixel + 31) / 32 * 4;
        for (const auto& row : rows) {
            std::vector<std::uint8_t> packed(stride, 0);
            for (std::size_t x = 0; x < row.size(); ++x) {
                const std::size_t bit = x * static_cast<std::size_t>(kind.bitsPerPixel);
                packed[bit / 8] = static_cast<std::uint8_t>(
                    packed[bit / 8] | row[x] << (8 - kind.bitsPerPixel - bit % 8));
            }
            fields.pixels.insert(fields.pixels.end(), packed.begin(), packed.end());
        }
        return fields;
    }

    std::vector<std::uint32_t> masks = kind.masks;
    if (masks.empty()) {
        masks = kind.bitsPerPixel == 16 ? std::vector<std::uint32_t>{0x7C00, 0x03E0, 0x001F}
                                        : std::vector<std::uint32_t>{0xFF0000, 0xFF00, 0xFF};
    }
    auto channel = [](std::uint32_t value8, std::uint32_t mask) {
        const std::uint64_t max = mask >> std::countr_zero(mask);
        return static_cast<std::uint32_t>((value8 * max + 127) / 255) << std::countr_zero(mask);
    };
    const std::size_t bytesPerPixel = static_cast<std::size_t>(kind.bitsPerPixel) / 8;
    const std::size_t stride = (static_cast<std::size_t>(width) * bytesPerPixel + 3) / 4 * 4;
    for (int stored = 0; stored < height; ++stored) {
        std::vector<std::uint8_t> packed(stride, 0);
        for (int x = 0; x < width; ++x) {
            const auto color = static_cast<std::uint32_t>(picture.pixel(x, pictureRow(stored)));
            const std::uint32_t red = color & 0xFF;
            const std::uint32_t green = (color >> 8) & 0xFF;
            const std::uint32_t blue = (color >> 16) & 0xFF;
            std::uint8_t* out = packed.data() + static_cast<std::size_t>(x) * bytesPerPixel;
            if (kind.bitsPerPixel == 24) {
                out[0] = static_cast<std::uint8_t>(blue);
                out[1] = static_cast<std::uint8_t>(green);
                out[2] = static_cast<std::uint8_t>(red);
                continue;
            }
            const std::uint32_t word =
                channel(red, masks[0]) | channel(green, masks[1]) | channel(blue, masks[2]);
            for (std::size_t i = 0; i < bytesPerPixel; ++i) {
                out[i] = static_cast<std::uint8_t>(word >> (8 * i));
            }
        }
        fields.pixels.insert(fields.pixels.end(), packed.begin(), packed.end());
    }
    return fields;
}

inline std::vector<std::uint8_t> EncodeBmp(const image::Bitmap& picture, const BmpKind& kind) {
    return BmpFieldsFor(picture, kind).bytes();
}

// The bytes as a std::string, for writing to a file.
inline std::string AsString(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

} // namespace testsupport
