#pragma once

namespace image {

// The window's status panels by place, from the left, and what the picture puts in them.
struct StatusPanel {
    // The pixel under the pointer, and the window's prompts.
    static constexpr int Message = 0;
    static constexpr int PictureHeight = 1;
    static constexpr int PictureWidth = 2;
    static constexpr int PointerRow = 3;
    static constexpr int PointerColumn = 4;
};

} // namespace image
