#pragma once

namespace image {

// What the decoders say of a picture that would need more memory than is allowed or available:
// the same words on every system, whatever its C library calls the error.
inline constexpr char OutOfMemoryText[] = "System Error.  Code: 12.\nCannot allocate memory";

} // namespace image
