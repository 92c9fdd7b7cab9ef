/*
 * Shows a bitmap pixel for pixel in a widget and passes mouse presses and moves on as signals in
 * the widget's own coordinates. The bitmap held here is the only source for painting, which wraps
 * its memory in a QImage instead of copying it.
 */
#include "widgets/image_control.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace widgets {

QImage ImageOf(const image::Bitmap& picture) {
    // The QImage only borrows the pixels, so the bitmap must outlive it and stay unchanged
    // meanwhile.
    return QImage(reinterpret_cast<const uchar*>(picture.constBits()), picture.width(),
                  picture.height(), picture.width() * 4, QImage::Format_RGBX8888);
}

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
}

void ImageControl::setPicture(image::Bitmap picture) {
    m_picture = std::move(picture);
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

void ImageControl::repaintRows(int firstRow, int endRow) {
    if (endRow > firstRow) {
        // repaint() draws before it returns, whereas update() would wait for the event loop.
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
}

void ImageControl::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), event->position().toPoint());
}

void ImageControl::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->position().toPoint());
}

} // namespace widgets
