/*
 * Drops the hidden controls, cuts the panel's height or width into one equal cell per remaining
 * control, and places and tab-chains them in list order.
 */
#include "widgets/arrange_controls.h"

#include <QWidget>

namespace widgets {

void ArrangeControls(QWidget* panel, const std::vector<QWidget*>& controls,
                     Arrangement arrangement) {
    panel->repaint();
    std::vector<QWidget*> visible;
    for (QWidget* control : controls) {
        // Unlike isVisible(), isHidden() does not depend on the panel being on screen, so controls
        // can be arranged before the first showing.
        if (!control->isHidden()) {
            visible.push_back(control);
        }
    }
    if (!visible.empty()) {
        const int n = static_cast<int>(visible.size());
        // Integer division leaves the remainder unused: three rows in 100 pixels start at 4, 37
        // and 70, each 27 high.
        const int rowHeight = panel->height() / n;
        const int columnWidth = panel->width() / n;
        for (int k = 0; k < n; ++k) {
            QWidget* control = visible[k];
            if (arrangement == Arrangement::Column) {
                control->setGeometry(4, rowHeight * k + 4, std::max(0, panel->width() - 8),
                                     std::max(0, rowHeight - 6));
            } else {
                control->setGeometry(columnWidth * k + 4, 4, std::max(0, columnWidth - 6),
                                     std::max(0, panel->height() - 8));
            }
            if (k > 0) {
                QWidget::setTabOrder(visible[k - 1], control);
            }
        }
    }
    panel->repaint();
}

} // namespace widgets
