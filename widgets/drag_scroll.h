#pragma once

#include <QBasicTimer>
#include <QPoint>

class QObject;
class QRect;
class QTimerEvent;

namespace widgets {

// While a drag-selection's pointer is beyond a view's edge, the view scrolls on by itself: this
// keeps the pointer's last point and the timer whose ticks move the selection on towards it.
class DragScroll {
public:
    // Follows the pointer to `point`: the timer runs, ticking to `receiver`, while the point lies
    // outside `viewport`.
    void follow(QPoint point, const QRect& viewport, QObject* receiver);
    void stop() { m_timer.stop(); }
    bool isTick(const QTimerEvent& event) const;
    QPoint point() const { return m_point; }

private:
    QBasicTimer m_timer;
    QPoint m_point;
};

} // namespace widgets
