#pragma once

#include "image/bmp_source.h"

namespace image {

// A BMP held whole in memory; reads are views of it.
class MemoryBmpSource : public BmpSource {
public:
    explicit MemoryBmpSource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::uint64_t size() const override { return m_bytes.size(); }
    std::span<const std::uint8_t> read(std::uint64_t offset, std::size_t count) override {
        return m_bytes.subspan(static_cast<std::size_t>(offset), count);
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

} // namespace image
