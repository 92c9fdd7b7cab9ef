#pragma once

#include "image/bmp_source.h"

#include <emscripten/val.h>

#include <vector>

namespace web {

// A BMP in a browser's File or Blob, read where the decoder asks with FileReaderSync, so that a
// large picture's file never lies whole in the page's memory. Only a Web Worker may read so.
class BlobBmpSource : public image::BmpSource {
public:
    explicit BlobBmpSource(emscripten::val blob);

    std::uint64_t size() const override { return m_size; }
    std::span<const std::uint8_t> read(std::uint64_t offset, std::size_t count) override;

private:
    emscripten::val m_blob;
    emscripten::val m_reader;
    std::uint64_t m_size;
    std::vector<std::uint8_t> m_buffer;
};

} // namespace web
