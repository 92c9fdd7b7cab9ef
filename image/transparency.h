#pragma once

namespace image {

// What a decoder makes of a picture's transparency: an alpha channel or a transparency chunk of a
// PNG, the alpha mask of a BMP.
enum class Transparency {
    Ignore, // every pixel opaque, with the colour stored in the file
    Keep,   // a fully transparent pixel keeps its stored colour and a top byte of 0 (see Bitmap)
};

} // namespace image
