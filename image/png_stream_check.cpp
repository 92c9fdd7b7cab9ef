/*
 * Walks a PNG's bytes as a state machine, so a caller may split the file at any point. follow()
 * takes what the current part still needs, hands it to the header buffer, the size buffer or the
 * inflater, and chooses the next part when m_left reaches 0. One zlib stream serves the object's
 * whole life, because consecutive IDAT chunks carry a single compressed stream.
 */
#include "image/png_stream_check.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace image {

namespace {

constexpr std::size_t ScratchBytes = 1 << 16;

std::uint32_t LoadBigEndian32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

} // namespace

PngStreamCheck::PngStreamCheck() : m_scratch(ScratchBytes) {
    // A throw here leaves no object to destroy, so inflateEnd() runs only on a stream that was set
    // up.
    if (inflateInit(&m_zlib) != Z_OK) {
        throw std::bad_alloc();
    }
}

PngStreamCheck::~PngStreamCheck() {
    inflateEnd(&m_zlib);
}

void PngStreamCheck::follow(const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        const std::size_t taken = std::min<std::size_t>(count, m_left);
        if (m_part == Part::Header) {
            // 8 - m_left header bytes are already stored: with 3 of them, m_left is 5 and the copy
            // goes on at offset 3.
            std::memcpy(m_header.data() + (8 - m_left), bytes, taken);
        } else if (m_part == Part::Data && m_inData) {
            inflateData(bytes, taken);
        } else if (m_part == Part::Data && m_type == "IHDR") {
            keepSize(bytes, taken);
        }
        bytes += taken;
        count -= taken;
        m_left -= static_cast<std::uint32_t>(taken);
        if (m_left > 0) {
            continue;
        }
        switch (m_part) {
        case Part::Signature:
        case Part::Crc:
            m_part = Part::Header;
            m_left = 8;
            break;
        case Part::Header:
            m_type.assign(reinterpret_cast<const char*>(m_header.data() + 4), 4);
            m_inData = m_type == "IDAT";
            m_left = LoadBigEndian32(m_header.data());
            m_length = m_left;
            if (m_type == "PLTE") {
                ++m_paletteChunks;
            } else if (m_type == "tRNS") {
                m_transparencyLength = m_left;
            }
            // A chunk without data, such as IEND, goes straight to its CRC.
            m_part = m_left > 0 ? Part::Data : Part::Crc;
            if (m_part == Part::Crc) {
                m_left = 4;
            }
            break;
        case Part::Data:
            m_part = Part::Crc;
            m_left = 4;
            break;
        }
    }
}

std::uint32_t PngStreamCheck::declaredWidth() const {
    return LoadBigEndian32(m_size.data());
}

std::uint32_t PngStreamCheck::declaredHeight() const {
    return LoadBigEndian32(m_size.data() + 4);
}

void PngStreamCheck::keepSize(const std::uint8_t* bytes, std::size_t count) {
    // follow() lowers m_left only after this call, so the difference is the offset of bytes[0] in
    // the chunk: 5 when 8 of 13 bytes are left. Bytes past the eighth are dropped.
    const std::size_t at = m_length - m_left;
    for (std::size_t i = 0; i < count && at + i < m_size.size(); ++i) {
        m_size[at + i] = bytes[i];
    }
}

void PngStreamCheck::inflateData(const std::uint8_t* bytes, std::size_t count) {
    if (m_state != DataState::Open) {
        return; // bytes after the end of the compressed data change no pixel
    }
    m_zlib.next_in = const_cast<std::uint8_t*>(bytes);
    m_zlib.avail_in = static_cast<uInt>(count);
    while (m_zlib.avail_in > 0) {
        // Each round overwrites the last output, since only the stream's state matters.
        m_zlib.next_out = m_scratch.data();
        m_zlib.avail_out = static_cast<uInt>(m_scratch.size());
        const int result = inflate(&m_zlib, Z_NO_FLUSH);
        // zlib reports the end only after the Adler-32 has matched; a mismatch is a data error and
        // lands below.
        if (result == Z_STREAM_END) {
            m_state = DataState::Complete;
            return;
        }
        if (result != Z_OK && result != Z_BUF_ERROR) {
            m_state = DataState::Damaged;
            return;
        }
    }
}

} // namespace image
