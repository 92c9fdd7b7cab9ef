#include "image/bmp_error.h"

#include <string>

namespace image {

namespace {

// Every message the decoder gives, in one place.
std::string MessageFor(BmpError::Kind kind) {
    switch (kind) {
    case BmpError::Kind::Truncated:
        return "Stream read error";
    case BmpError::Kind::Bad:
    case BmpError::Kind::Unsupported:
        return "Bitmap image is not valid";
    case BmpError::Kind::OutOfMemory:
        // The same words on every system, whatever its C library calls the error.
        return "System Error.  Code: 12.\nCannot allocate memory";
    }
    return "Bitmap image is not valid";
}

} // namespace

BmpError::BmpError(Kind kind) : std::runtime_error(MessageFor(kind)), m_kind(kind) {}

} // namespace image
