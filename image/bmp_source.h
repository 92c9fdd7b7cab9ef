#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace image {

// Where the decoder gets the bytes of a BMP: memory that holds them all, or a file read a band at
// a time, so that a large picture's file is never held whole.
class BmpSource {
public:
    virtual ~BmpSource() = default;

    // The size of the whole BMP in bytes.
    virtual std::uint64_t size() const = 0;

    // Bytes [offset, offset + count), which lie inside size(). The span stays valid until the next
    // read. Throws BmpError Truncated when the bytes are gone (a file cut short meanwhile), and
    // std::runtime_error when they cannot be read.
    virtual std::span<const std::uint8_t> read(std::uint64_t offset, std::size_t count) = 0;
};

} // namespace image
