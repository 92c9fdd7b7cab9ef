/*
 * Turns key commands and Ctrl with the wheel into zoom steps while one picture point stays still
 * on screen. Both ways end in setZoom(), which notes the picture point under the anchor, resizes
 * and places the preview, emits zoomChanged, and only then scrolls that point back under the
 * anchor. The zoom itself lives in the preview, so each step starts from what is shown.
 */
#include "image/ui/preview_zoom.h"

#include "image/ui/image_control.h"
#include "widgets/scroll_box.h"

#include <QCursor>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace image {

namespace {

// One notch of a common wheel.
constexpr int WheelStep = 120;

// Where a preview of `length` goes along a box side of `side`: centred when it fits, else at 0.
int Placed(int length, int side) {
    return length < side ? (side - length) / 2 : 0;
}

} // namespace

PreviewZoom::PreviewZoom(widgets::ScrollBox& box, ImageControl& preview)
    : QObject(&preview), m_box(box), m_preview(preview) {
    m_box.viewport()->installEventFilter(this);
}

void PreviewZoom::zoomIn() {
    setZoom(m_preview.zoom().larger(), keyAnchor());
}

void PreviewZoom::zoomOut() {
    setZoom(m_preview.zoom().smaller(), keyAnchor());
}

void PreviewZoom::actualSize() {
    setZoom(Zoom(), keyAnchor());
}

void PreviewZoom::fit() {
    const Bitmap& picture = m_preview.picture();
    setZoom(Zoom::fitting(QSize(picture.width(), picture.height()), m_box.maximumViewportSize()),
            keyAnchor());
}

void PreviewZoom::setZoom(Zoom zoom, QPointF anchor) {
    const Bitmap& picture = m_preview.picture();
    if (zoom == m_preview.zoom() || zoom.shown(picture.width()) == 0 ||
        zoom.shown(picture.height()) == 0) {
        return; // a picture reduced to nothing stays as it is
    }
    QScrollBar* horizontal = m_box.horizontalScrollBar();
    QScrollBar* vertical = m_box.verticalScrollBar();
    const double before = m_preview.zoom().factor();
    // Must be worked out before the preview is resized or moved, since it needs the old scroll
    // values, position and factor.
    const QPointF onPicture =
        (anchor + QPointF(horizontal->value(), vertical->value()) - QPointF(m_preview.pos())) /
        before;

    m_preview.setZoom(zoom);
    if (!zoom.isActualSize()) {
        m_preview.move(Placed(m_preview.width(), m_box.width()),
                       Placed(m_preview.height(), m_box.height()));
    }
    emit zoomChanged(zoom);

    // The position is read after the signal, as a listener may have moved the preview. With it at
    // 0 and unscrolled, going from zoom 1 to 2 at anchor 100 gives 0 + 100 * 2 - 100 = 100.
    const QPointF target = QPointF(m_preview.pos()) + onPicture * zoom.factor() - anchor;
    horizontal->setValue(static_cast<int>(std::lround(target.x())));
    vertical->setValue(static_cast<int>(std::lround(target.y())));
}

QPointF PreviewZoom::keyAnchor() const {
    const QWidget* viewport = m_box.viewport();
    const QPoint pointer = viewport->mapFromGlobal(QCursor::pos());
    if (viewport->rect().contains(pointer)) {
        return pointer;
    }
    return QPointF(viewport->width() / 2.0, viewport->height() / 2.0);
}

bool PreviewZoom::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_box.viewport() || event->type() != QEvent::Wheel) {
        return false;
    }
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier)) {
        return false;
    }
    m_wheelRest += wheel->angleDelta().y();
    // The sign gives the direction and the remainder carries over: 300 makes two steps in and
    // leaves 60, -150 makes one step out and leaves -30.
    while (std::abs(m_wheelRest) >= WheelStep) {
        const Zoom zoom = m_wheelRest > 0 ? m_preview.zoom().larger() : m_preview.zoom().smaller();
        m_wheelRest -= m_wheelRest > 0 ? WheelStep : -WheelStep;
        setZoom(zoom, wheel->position());
    }
    wheel->accept();
    // Keeps the box from scrolling on the same turn.
    return true;
}

} // namespace image
