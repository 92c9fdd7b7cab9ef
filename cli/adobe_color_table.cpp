/*
 * Packs a colour list into the fixed 772-byte .act layout, red first, since a ColorValue keeps red
 * in its lowest byte.
 */
#include "cli/adobe_color_table.h"

namespace cli {

std::string AdobeColorTableBytes(const std::vector<image::ColorValue>& colors) {
    std::string bytes(AdobeColorTableCapacity * 3 + 4, '\0');
    for (std::size_t i = 0; i < colors.size() && i < AdobeColorTableCapacity; ++i) {
        bytes[i * 3] = static_cast<char>(colors[i] & 0xFF);
        bytes[i * 3 + 1] = static_cast<char>((colors[i] >> 8) & 0xFF);
        bytes[i * 3 + 2] = static_cast<char>((colors[i] >> 16) & 0xFF);
    }
    // The count goes high byte first: 3 colours give 0x00 0x03, a full table of 256 gives 0x01
    // 0x00.
    const std::size_t count = colors.size();
    bytes[AdobeColorTableCapacity * 3] = static_cast<char>((count >> 8) & 0xFF);
    bytes[AdobeColorTableCapacity * 3 + 1] = static_cast<char>(count & 0xFF);
    bytes[AdobeColorTableCapacity * 3 + 2] = static_cast<char>(0xFF);
    bytes[AdobeColorTableCapacity * 3 + 3] = static_cast<char>(0xFF);
    return bytes;
}

} // namespace cli
