#pragma once

// Builds PNG files chunk by chunk for tests, with zlib only: rows with filter 0, correct CRCs,
// and the ways to damage them that a file meets on disk.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

using ByteString = std::string;

inline void PutBigEndian32(ByteString& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// One chunk: length, type, data and the CRC of type and data.
inline ByteString PngChunk(const std::string& type, const ByteString& data) {
    ByteString chunk;
    PutBigEndian32(chunk, static_cast<std::uint32_t>(data.size()));
    chunk += type + data;
    const ByteString covered = type + data;
    PutBigEndian32(
        chunk, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(covered.data()),
                                                static_cast<uInt>(covered.size()))));
    return chunk;
}

inline ByteString PngSignature() {
    return ByteString("\x89PNG\r\n\x1a\n", 8);
}

// An IHDR chunk: colour type 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA.
inline ByteString IhdrChunk(std::uint32_t width, std::uint32_t height, int bitDepth, int colorType,
                            bool interlaced = false) {
    ByteString data;
    PutBigEndian32(data, width);
    PutBigEndian32(data, height);
    data += static_cast<char>(bitDepth);
    data += static_cast<char>(colorType);
    data += '\0';
    data += '\0';
    data += static_cast<char>(interlaced ? 1 : 0);
    return PngChunk("IHDR", data);
}

// `raw` (filter bytes and rows) as a zlib stream; level 0 keeps every sample byte as it is.
inline ByteString Zlib(const ByteString& raw, int level = 9) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    ByteString out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), level);
    out.resize(size);
    return out;
}

// 8-bit samples as rows of `rowBytes`, each behind the filter byte 0.
inline ByteString FilterNone(const std::vector<std::uint8_t>& samples, std::size_t rowBytes) {
    ByteString raw;
    for (std::size_t at = 0; at < samples.size(); at += rowBytes) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(samples.data() + at), rowBytes);
    }
    return raw;
}

} // namespace testsupport
