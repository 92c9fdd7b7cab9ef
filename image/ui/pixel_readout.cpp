/*
 * Answers a pointer position by writing one pixel's value and place to the status bar and
 * colouring the zoom cells around it; nothing is kept between calls, so each call sets them all.
 */
#include "image/ui/pixel_readout.h"

#include "image/ui/neighbourhood.h"
#include "image/ui/status_panel.h"
#include "widgets/panel.h"
#include "widgets/status_bar.h"

namespace image {

namespace {

// Red is the low byte: 0xCC0033 gives red 51, green 0 and blue 204.
QColor CellColor(ColorValue marked) {
    // The palette-relative mark changes nothing on a true-colour display: paint the low 24 bits.
    return QColor(marked & 0xFF, (marked >> 8) & 0xFF, (marked >> 16) & 0xFF);
}

} // namespace

PixelReadout::PixelReadout(widgets::StatusBar& statusBar,
                           const std::array<widgets::Panel*, 25>& cells)
    : m_statusBar(statusBar), m_cells(cells) {}

void PixelReadout::showAt(const Bitmap& picture, QPoint position) {
    const int x = position.x();
    const int y = position.y();
    m_statusBar.setPanelText(StatusPanel::Message,
                             QStringLiteral("ColorId: %1").arg(picture.pixel(x, y)));
    m_statusBar.setPanelText(StatusPanel::PointerColumn, QStringLiteral("X:%1").arg(x + 1));
    m_statusBar.setPanelText(StatusPanel::PointerRow, QStringLiteral("Y:%1").arg(y + 1));
    // Cells count from 1 but the array from 0: cell 13, at offset (0, 0), shows the pointer's own
    // pixel from m_cells[12].
    for (int index = 1; index <= NeighbourhoodCells; ++index) {
        m_cells[index - 1]->setBackgroundColor(CellColor(NeighbourColor(picture, x, y, index)));
    }
}

} // namespace image
