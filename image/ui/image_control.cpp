#include "image/ui/image_control.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace image {

QImage ImageOf(const Bitmap& picture) {
    return QImage(reinterpret_cast<const uchar*>(picture.constBits()), picture.width(),
                  picture.height(), picture.width() * 4, QImage::Format_RGBX8888);
}

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

void ImageControl::setPicture(Bitmap picture) {
    m_picture = std::move(picture);
    m_blackRows = 0;
    if (!m_picture.isEmpty()) {
        resize(m_picture.width(), m_picture.height());
    }
    update();
}

void ImageControl::setLeft(int left) {
    move(left, y());
    fitToPicture();
}

void ImageControl::setTop(int top) {
    move(x(), top);
    fitToPicture();
}

void ImageControl::fitToPicture() {
    resize(m_picture.width(), m_picture.height());
}

void ImageControl::applyBlackRows() {
    for (int row = 0; row < std::min(m_blackRows, m_picture.height()); ++row) {
        std::uint32_t* pixels = m_picture.mutableRow(row);
        std::fill(pixels, pixels + m_picture.width(), Bitmap::OpaqueBits);
    }
    m_blackRows = 0;
}

void ImageControl::repaintRows(int firstRow, int endRow) {
    if (endRow > firstRow) {
        repaint(0, firstRow, width(), endRow - firstRow);
    }
}

void ImageControl::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (m_picture.isEmpty()) {
        return; // the parent's background shows through
    }
    const QRect area = event->rect();
    painter.drawImage(area.topLeft(), ImageOf(m_picture), area);
    const QRect black = area & QRect(0, 0, m_picture.width(), m_blackRows);
    if (!black.isEmpty()) {
        painter.fillRect(black, Qt::black);
    }
}

QPoint ImageControl::pixelUnder(QPointF inWindow) const {
    // Under a scale factor Qt gives a child widget its position rounded to whole logical pixels,
    // often the neighbour of the pixel drawn under the pointer; the position in the window keeps
    // the fraction. From it comes the device pixel the pointer is on (the division by the ratio
    // may leave it a hair below a whole number). The painter draws the scaled picture from the
    // device pixel nearest the control's corner, each device pixel showing the picture pixel
    // that its centre falls in; the same rule reads it back.
    const qreal ratio = devicePixelRatioF();
    const QPointF corner = mapTo(window(), QPointF(0, 0)) * ratio;
    const auto pixel = [ratio](qreal at, qreal start) {
        const qreal device = std::floor(at * ratio + 1e-3);
        return static_cast<int>(std::floor((device - std::round(start) + 0.5) / ratio));
    };
    return QPoint(pixel(inWindow.x(), corner.x()), pixel(inWindow.y(), corner.y()));
}

QPoint ImageControl::pixelUnder(const QMouseEvent& event) const {
    // An event made for the control alone (as test tools make them) has no position in the
    // window beside its own; its own is then taken.
    const QPointF inWindow = event.scenePosition();
    const QPointF own = mapTo(window(), event.position());
    if (std::abs(inWindow.x() - own.x()) > 0.501 || std::abs(inWindow.y() - own.y()) > 0.501) {
        return pixelUnder(own);
    }
    return pixelUnder(inWindow);
}

void ImageControl::showEvent(QShowEvent*) {
    if (QWindow* window = this->window()->windowHandle()) {
        window->installEventFilter(this);
    }
}

bool ImageControl::eventFilter(QObject* watched, QEvent* event) {
    // Qt rounds the pointer's position before it finds the widget under it, so over the last part
    // of the picture's right column and bottom row its events go to the widget beside it. The
    // window's own events keep the fraction: those that fall on the picture yet go elsewhere are
    // taken here. A move with a button held goes to the widget that took the press.
    const QEvent::Type type = event->type();
    if (watched != window()->windowHandle() || !isVisible() || !isEnabled() ||
        (type != QEvent::MouseMove && type != QEvent::MouseButtonPress)) {
        return false;
    }
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const QPointF inWindow = mouse->scenePosition();
    const QPoint under(static_cast<int>(std::floor(inWindow.x())),
                       static_cast<int>(std::floor(inWindow.y())));
    if (window()->childAt(under) != this || window()->childAt(inWindow.toPoint()) == this) {
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        emit mousePressed(mouse->button(), pixelUnder(inWindow));
    } else if (mouse->buttons() == Qt::NoButton) {
        emit mouseMoved(pixelUnder(inWindow));
    }
    return false;
}

void ImageControl::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), pixelUnder(*event));
}

void ImageControl::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(pixelUnder(*event));
}

} // namespace image
