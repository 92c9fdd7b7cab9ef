#include "widgets/drag_scroll.h"

#include <QRect>
#include <QTimerEvent>

namespace widgets {

namespace {

// How often a drag-selection beyond the view's edge scrolls on.
constexpr int kDragScrollMs = 50;

} // namespace

void DragScroll::follow(QPoint point, const QRect& viewport, QObject* receiver) {
    m_point = point;
    if (viewport.contains(point)) {
        m_timer.stop();
    } else if (!m_timer.isActive()) {
        m_timer.start(kDragScrollMs, receiver);
    }
}

bool DragScroll::isTick(const QTimerEvent& event) const {
    return event.timerId() == m_timer.timerId();
}

} // namespace widgets
