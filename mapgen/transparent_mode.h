#pragma once

namespace mapgen {

// What a run makes of a fully transparent pixel (see image::Bitmap).
enum class TransparentMode {
    Convert, // a tile as the colour stored under it, like any other pixel
    Skip,    // no tile
};

} // namespace mapgen
