/*
 * Writes a picture as one string: file header, info header, then rows of blue, green and red
 * bytes. The sizes are worked out and checked first, because the headers state them ahead of the
 * pixels and hold them in 32 bits. The string then grows once to its full length and the rows are
 * filled in place.
 */
#include "image/bmp_encoder.h"

#include <cstdint>
#include <stdexcept>

namespace image {

namespace {

constexpr std::uint32_t FileHeaderBytes = 14;
constexpr std::uint32_t InfoHeaderBytes = 40;
constexpr std::uint32_t PixelsPerMetre = 2835; // 72 dots per inch

void Put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Low half first, so the four bytes come out in little-endian order.
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

} // namespace

std::string EncodeBmp(const Bitmap& picture) {
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(picture.width()) * 3 + 3) / 4 * 4;
    const std::uint64_t pixelBytes = rowBytes * static_cast<std::uint64_t>(picture.height());
    const std::uint64_t fileBytes = FileHeaderBytes + InfoHeaderBytes + pixelBytes;
    if (picture.isEmpty() || fileBytes > UINT32_MAX) {
        throw std::runtime_error("A BMP cannot hold a picture of " +
                                 std::to_string(picture.width()) + " x " +
                                 std::to_string(picture.height()) + " pixels");
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(fileBytes));
    out += "BM";
    Put32(out, static_cast<std::uint32_t>(fileBytes));
    Put32(out, 0);
    Put32(out, FileHeaderBytes + InfoHeaderBytes);
    Put32(out, InfoHeaderBytes);
    Put32(out, static_cast<std::uint32_t>(picture.width()));
    // A positive height declares bottom-up rows, which the loop below must match.
    Put32(out, static_cast<std::uint32_t>(picture.height()));
    Put16(out, 1);  // planes
    Put16(out, 24); // bits a pixel
    Put32(out, 0);  // no compression
    Put32(out, static_cast<std::uint32_t>(pixelBytes));
    Put32(out, PixelsPerMetre);
    Put32(out, PixelsPerMetre);
    Put32(out, 0); // colours used
    Put32(out, 0); // important colours
    const std::size_t headerBytes = out.size();
    // The zero fill also supplies the row padding, which the loop never writes. The row pointer is
    // taken only afterwards, as resizing may move the buffer.
    out.resize(static_cast<std::size_t>(fileBytes), '\0');
    char* row = out.data() + headerBytes;
    for (int y = picture.height() - 1; y >= 0; --y, row += rowBytes) {
        const std::uint32_t* pixels = picture.row(y);
        char* at = row;
        for (int x = 0; x < picture.width(); ++x, at += 3) {
            // Red is the lowest byte of a pixel word, so the order is reversed here; the top byte
            // is dropped.
            at[0] = static_cast<char>((pixels[x] >> 16) & 0xFF); // blue, green, red
            at[1] = static_cast<char>((pixels[x] >> 8) & 0xFF);
            at[2] = static_cast<char>(pixels[x] & 0xFF);
        }
    }
    return out;
}

} // namespace image
