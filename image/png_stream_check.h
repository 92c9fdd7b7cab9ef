#pragma once

#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace image {

// Follows the chunks of a PNG as the decoder reads them and inflates the pixel data (the IDAT
// chunks) a second time, only to check it: the decoder stops reading once the last row is made,
// before the end of the compressed data and its Adler-32.
class PngStreamCheck {
public:
    PngStreamCheck();
    ~PngStreamCheck();
    PngStreamCheck(const PngStreamCheck&) = delete;
    PngStreamCheck& operator=(const PngStreamCheck&) = delete;

    // The next `count` bytes of the file, from its signature on.
    void follow(const std::uint8_t* bytes, std::size_t count);

    // The type of the chunk whose bytes were read last, such as "IHDR"; empty before the first.
    const std::string& chunkType() const { return m_type; }

    // The width and height the IHDR chunk declares; 0 before they are read.
    std::uint32_t declaredWidth() const;
    std::uint32_t declaredHeight() const;

    // How many PLTE chunks were read, and the length of the last tRNS chunk (none: -1). The
    // library takes a second palette and drops a transparency chunk it finds too long, where
    // either says the file is damaged.
    int paletteChunks() const { return m_paletteChunks; }
    std::int64_t transparencyLength() const { return m_transparencyLength; }

    // True when the bytes read end with a whole IEND chunk, its CRC included.
    bool endRead() const { return m_type == "IEND" && m_part == Part::Header && m_left == 8; }

    // True once the compressed pixel data has ended with a matching Adler-32.
    bool dataComplete() const { return m_state == DataState::Complete; }
    // True when the compressed pixel data is damaged (its Adler-32 too).
    bool dataDamaged() const { return m_state == DataState::Damaged; }

private:
    enum class Part { Signature, Header, Data, Crc };
    enum class DataState { Open, Complete, Damaged };

    void inflateData(const std::uint8_t* bytes, std::size_t count);
    void keepSize(const std::uint8_t* bytes, std::size_t count);

    Part m_part = Part::Signature;
    std::uint32_t m_left = 8; // bytes of the current part still to come
    std::array<std::uint8_t, 8> m_header{};
    std::string m_type;
    std::uint32_t m_length = 0;           // the current chunk's data bytes
    std::array<std::uint8_t, 8> m_size{}; // the IHDR chunk's width and height
    bool m_inData = false;                // the current chunk is an IDAT
    int m_paletteChunks = 0;
    std::int64_t m_transparencyLength = -1;
    z_stream m_zlib{};
    DataState m_state = DataState::Open;
    std::vector<std::uint8_t> m_scratch; // inflated bytes, only counted
};

} // namespace image
