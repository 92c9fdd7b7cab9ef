#pragma once

#include "image/bitmap.h"

#include <QPoint>
#include <array>

namespace widgets {
class Panel;
class StatusBar;
} // namespace widgets

namespace image {

// Shows what lies under the pointer on the preview: the pixel's colour value in the message panel,
// its column and row counted from 1 in their panels (see StatusPanel), and the 5 x 5 neighbourhood
// in the zoom cells. Only cells whose colour changed are repainted.
class PixelReadout {
public:
    PixelReadout(widgets::StatusBar& statusBar, const std::array<widgets::Panel*, 25>& cells);

    void showAt(const Bitmap& picture, QPoint position);

private:
    widgets::StatusBar& m_statusBar;
    std::array<widgets::Panel*, 25> m_cells;
};

} // namespace image
