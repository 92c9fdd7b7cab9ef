#pragma once

#include <stdexcept>

namespace image {

// A BMP that cannot be turned into a picture. what() is the message the user sees; kind() keeps
// apart why, for callers and tests that care.
class BmpError : public std::runtime_error {
public:
    enum class Kind {
        Truncated,   // the data ends inside a header, the masks, the colour table or the pixels
        Bad,         // a field holds a value no BMP may have
        Unsupported, // a well-formed BMP of a kind this decoder does not read
        OutOfMemory, // the picture would need more memory than is allowed or available
    };

    explicit BmpError(Kind kind);

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

} // namespace image
