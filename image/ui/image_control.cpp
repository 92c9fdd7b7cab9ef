#include "image/ui/image_control.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace image {

namespace {

// The picture pixel that a pointer position lies in. Under a scale factor a picture pixel covers
// several device pixels whose positions have fractions; rounding would give the neighbour.
QPoint PixelUnder(const QPointF& position) {
    return QPoint(static_cast<int>(std::floor(position.x())),
                  static_cast<int>(std::floor(position.y())));
}

} // namespace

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

void ImageControl::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), PixelUnder(event->position()));
}

void ImageControl::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(PixelUnder(event->position()));
}

} // namespace image
