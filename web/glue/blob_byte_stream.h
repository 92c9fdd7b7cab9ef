#pragma once

#include "image/byte_stream.h"

#include <emscripten/val.h>

#include <cstdint>

namespace web {

// A browser's File or Blob read from its start in pieces with FileReaderSync, so that a large
// file never lies whole in the page's memory. Only a Web Worker may read so.
class BlobByteStream : public image::ByteStream {
public:
    explicit BlobByteStream(emscripten::val blob);

protected:
    std::size_t readSome(std::uint8_t* into, std::size_t count) override;

private:
    emscripten::val m_blob;
    emscripten::val m_reader;
    std::uint64_t m_size;
    std::uint64_t m_offset = 0;
};

} // namespace web
