/*
 * Composes the text of a PngError from its kind and detail before the base class is built, as
 * std::runtime_error takes its message at construction.
 */
#include "image/png_error.h"

#include "image/out_of_memory_text.h"

namespace image {

namespace {

// Every message the PNG decoder gives, in one place.
std::string MessageFor(PngError::Kind kind, const std::string& detail) {
    switch (kind) {
    // Truncated and OutOfMemory have fixed texts and ignore `detail`.
    case PngError::Kind::Truncated:
        return "Stream read error";
    case PngError::Kind::Bad:
        return "PNG image is not valid: " + detail;
    case PngError::Kind::Unsupported:
        return detail;
    case PngError::Kind::OutOfMemory:
        return OutOfMemoryText;
    }
    // Reached only by a value outside the enumeration.
    return "PNG image is not valid";
}

} // namespace

PngError::PngError(Kind kind, const std::string& detail)
    : std::runtime_error(MessageFor(kind, detail)), m_kind(kind) {}

} // namespace image
