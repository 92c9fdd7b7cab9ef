/*
 * Converts between a list of colours and the bytes of an Adobe colour table, and tells such files
 * by their name. Both directions share one layout: 768 bytes of triples, a colour's low byte
 * first, then a trailer of four bytes, which writing always adds and reading can do without.
 * Reading checks the size and then the number used before it builds any colour.
 */
#include "reports/adobe_color_table.h"

#include "util/file_io.h"
#include "util/path_text.h"
#include "util/text_routines.h"

#include <algorithm>
#include <stdexcept>

namespace cli {

namespace {

constexpr std::size_t ColorBytes = AdobeColorTableCapacity * 3;
constexpr std::size_t TrailerBytes = 4; // the number used and the transparent colour

} // namespace

std::string AdobeColorTableBytes(const std::vector<image::ColorValue>& colors) {
    // The zero fill is what leaves the unused triples black.
    std::string bytes(AdobeColorTableCapacity * 3 + 4, '\0');
    for (std::size_t i = 0; i < colors.size() && i < AdobeColorTableCapacity; ++i) {
        bytes[i * 3] = static_cast<char>(colors[i] & 0xFF);
        bytes[i * 3 + 1] = static_cast<char>((colors[i] >> 8) & 0xFF);
        bytes[i * 3 + 2] = static_cast<char>((colors[i] >> 16) & 0xFF);
    }
    const std::size_t count = colors.size();
    // High byte first: 256 colours give 0x01 0x00, and 3 colours give 0x00 0x03.
    bytes[AdobeColorTableCapacity * 3] = static_cast<char>((count >> 8) & 0xFF);
    bytes[AdobeColorTableCapacity * 3 + 1] = static_cast<char>(count & 0xFF);
    bytes[AdobeColorTableCapacity * 3 + 2] = static_cast<char>(0xFF);
    bytes[AdobeColorTableCapacity * 3 + 3] = static_cast<char>(0xFF);
    return bytes;
}

std::vector<image::ColorValue> ReadAdobeColorTableFile(const std::string& path) {
    const util::FileDescriptor fd = util::OpenForReading(path);
    // One byte past the largest table tells a longer file without reading all of it.
    std::string bytes(ColorBytes + TrailerBytes + 1, '\0');
    std::size_t size = 0;
    // A read may bring fewer bytes than asked for, so this goes on until the buffer is full or a
    // read gives 0.
    while (size < bytes.size()) {
        const std::size_t got = util::ReadNext(fd, bytes.data() + size, bytes.size() - size, path);
        if (got == 0) {
            break;
        }
        size += got;
    }
    // Reading stops at 773 bytes, so the message for a longer file says "more than 772" instead of
    // its true size.
    if (size != ColorBytes && size != ColorBytes + TrailerBytes) {
        throw std::runtime_error(path + ": " +
                                 (size > ColorBytes + TrailerBytes ? "more than " : "") +
                                 std::to_string(std::min(size, ColorBytes + TrailerBytes)) +
                                 " bytes, but an Adobe colour table has 768 or 772");
    }
    // Without a trailer all 256 triples count, black ones included.
    std::size_t count = AdobeColorTableCapacity;
    if (size == ColorBytes + TrailerBytes) {
        count = (static_cast<std::size_t>(static_cast<unsigned char>(bytes[ColorBytes])) << 8) |
                static_cast<unsigned char>(bytes[ColorBytes + 1]);
        if (count > AdobeColorTableCapacity) {
            throw std::runtime_error(path + ": the table says it uses " + std::to_string(count) +
                                     " colours, but it holds 256");
        }
    }
    std::vector<image::ColorValue> colors;
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = [&](std::size_t k) {
            // Through unsigned char first, as plain char may be signed: 0xFF would turn into -1,
            // and its high bits would spoil the other channels.
            return static_cast<image::ColorValue>(static_cast<unsigned char>(bytes[i * 3 + k]));
        };
        colors.push_back(byte(0) | (byte(1) << 8) | (byte(2) << 16));
    }
    return colors;
}

// Looks at the name alone; the file is not opened.
bool IsAdobeColorTableName(const std::string& path) {
    return util::AsciiLowercase(util::TextOf(util::PathOf(path).extension())) == ".act";
}

} // namespace cli
