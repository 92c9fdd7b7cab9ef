#pragma once

#include <stdexcept>
#include <string>

namespace image {

// A PNG that cannot be turned into a picture. what() is the message the user sees, in the words
// the BMP decoder uses for the same kind of fault; kind() keeps apart why.
class PngError : public std::runtime_error {
public:
    enum class Kind {
        Truncated,   // the file ends before the picture or its last chunk does
        Bad,         // a damaged file: a checksum that does not match, a field no PNG may hold
        Unsupported, // a well-formed PNG of a kind this decoder does not read
        OutOfMemory, // the picture would need more memory than is allowed or available
    };

    // `detail` says what is wrong, for Bad and Unsupported.
    explicit PngError(Kind kind, const std::string& detail = {});

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

} // namespace image
