#include "image/ui/preview_zoom.h"

#include "image/ui/image_control.h"
#include "widgets/scroll_box.h"

#include <QCursor>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace image {

namespace {

// One notch of a common wheel.
constexpr int WheelStep = 120;

// Where a preview of `length` goes along a box side of `side`: centred when it fits, else at 0.
int Placed(int length, int side) {
    return length < side ? (side - length) / 2 : 0;
}

// The value of `bar` that shows picture point `point` under window position `at` (logical, along
// the bar's axis) as nearly as a scroll of whole logical pixels can, the picture's corner lying
// at `corner` with the bar where it is. Of the values around the ideal one, the one that keeps the
// pixel under `at` wins: a value one larger moves the picture one logical pixel back, which is
// 1 or 2 device pixels under a scale factor such as 1.5.
int KeepingPoint(const QScrollBar& bar, Zoom zoom, double point, double at, double corner,
                 double ratio) {
    const double start = Zoom::deviceAt(at, ratio) + 0.5 - point * ratio * zoom.factor();
    const double ideal = bar.value() + corner - start / ratio;
    const auto miss = [&](int value) {
        const double shown = zoom.pointUnder(at, corner + bar.value() - value, ratio);
        return std::pair(std::floor(shown) != std::floor(point), std::abs(shown - point));
    };
    int best = std::clamp(static_cast<int>(std::lround(ideal)), bar.minimum(), bar.maximum());
    for (int value = static_cast<int>(std::floor(ideal)) - 1;
         value <= static_cast<int>(std::ceil(ideal)) + 1; ++value) {
        if (value >= bar.minimum() && value <= bar.maximum() && miss(value) < miss(best)) {
            best = value;
        }
    }
    return best;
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
    // The point under the anchor by the rule the preview paints and reads the pointer by, in the
    // window, where positions keep their fraction of a logical pixel.
    const QWidget* window = m_preview.window();
    const qreal ratio = m_preview.devicePixelRatioF();
    const QPointF at = m_box.viewport()->mapTo(window, anchor);
    const QPointF corner = m_preview.mapTo(window, QPointF(0, 0));
    const QPointF point(m_preview.zoom().pointUnder(at.x(), corner.x(), ratio),
                        m_preview.zoom().pointUnder(at.y(), corner.y(), ratio));

    m_preview.setZoom(zoom);
    if (!zoom.isActualSize()) {
        m_preview.move(Placed(m_preview.width(), m_box.width()),
                       Placed(m_preview.height(), m_box.height()));
    }
    emit zoomChanged(zoom);

    const QPointF placed = m_preview.mapTo(window, QPointF(0, 0));
    QScrollBar* horizontal = m_box.horizontalScrollBar();
    QScrollBar* vertical = m_box.verticalScrollBar();
    horizontal->setValue(KeepingPoint(*horizontal, zoom, point.x(), at.x(), placed.x(), ratio));
    vertical->setValue(KeepingPoint(*vertical, zoom, point.y(), at.y(), placed.y(), ratio));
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
