/*
 * Turns each failure kind into the text that what() returns, and keeps the kind beside it for
 * callers.
 */
#include "image/bmp_error.h"

#include "image/out_of_memory_text.h"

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
        return OutOfMemoryText;
    }
    // Reached only by a value outside the enumerators, since each of those returns above.
    return "Bitmap image is not valid";
}

} // namespace

BmpError::BmpError(Kind kind) : std::runtime_error(MessageFor(kind)), m_kind(kind) {}

} // namespace image
