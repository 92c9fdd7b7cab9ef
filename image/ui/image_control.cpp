#include "image/ui/image_control.h"

#include "image/row_filter.h"
#include "image/ui/color_value_text.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <vector>

namespace image {

QImage ImageOf(const Bitmap& picture) {
    return QImage(reinterpret_cast<const uchar*>(picture.constBits()), picture.width(),
                  picture.height(), picture.width() * 4, QImage::Format_RGBX8888);
}

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    updateDescription();
}

void ImageControl::setPicture(Bitmap picture) {
    m_picture = std::move(picture);
    m_blackRows = 0;
    if (!m_picture.isEmpty()) {
        resize(m_zoom.shown(QSize(m_picture.width(), m_picture.height())));
    }
    updateDescription();
    update();
}

void ImageControl::setInspected(QPoint pixel) {
    m_inspected = pixel;
    updateDescription();
}

void ImageControl::updateDescription() {
    if (m_picture.isEmpty()) {
        setAccessibleDescription(QStringLiteral("No picture"));
        return;
    }
    const int x = m_inspected.x();
    const int y = m_inspected.y();
    setAccessibleDescription(QStringLiteral("%1 x %2 pixels; column %3, row %4: %5")
                                 .arg(m_picture.width())
                                 .arg(m_picture.height())
                                 .arg(x + 1)
                                 .arg(y + 1)
                                 .arg(ColorValueText(m_picture.pixel(x, y))));
}

QPoint ImageControl::inspectedPoint() const {
    const int left = m_zoom.shownStart(m_inspected.x());
    const int top = m_zoom.shownStart(m_inspected.y());
    const QPoint centre((left + m_zoom.shownEnd(m_inspected.x() + 1)) / 2,
                        (top + m_zoom.shownEnd(m_inspected.y() + 1)) / 2);
    return QPoint(std::clamp(centre.x(), 0, std::max(0, width() - 1)),
                  std::clamp(centre.y(), 0, std::max(0, height() - 1)));
}

void ImageControl::setZoom(Zoom zoom) {
    m_zoom = zoom;
    if (!m_picture.isEmpty()) {
        resize(m_zoom.shown(QSize(m_picture.width(), m_picture.height())));
    }
    update();
}

void ImageControl::setRowFilter(const RowFilter* filter) {
    m_rowFilter = filter;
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
    resize(m_zoom.shown(QSize(m_picture.width(), m_picture.height())));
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
        const int top = m_zoom.shownStart(firstRow);
        repaint(0, top, width(), m_zoom.shownEnd(endRow) - top);
    }
}

void ImageControl::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (m_picture.isEmpty()) {
        return; // the parent's background shows through
    }
    // Also at 1:1: under a scale factor that is not whole, Qt's own scaling of the picture
    // rounds the other way from the pointer's rule on every third device pixel or so.
    paintScaled(painter, event->rect());
}

void ImageControl::paintScaled(QPainter& painter, const QRect& area) {
    // The device pixels of `area`, counted from the device pixel where the picture starts (see
    // pixelUnder), each filled with the picture pixel that Zoom::pixelAt names; the image of them
    // is then drawn 1:1 onto the device.
    const qreal ratio = devicePixelRatioF();
    const QPointF corner = mapTo(window(), QPointF(0, 0));
    const QPoint start(Zoom::deviceStart(corner.x(), ratio), Zoom::deviceStart(corner.y(), ratio));
    const auto firstDevice = [ratio](qreal logical, qreal origin, int startDevice) {
        return std::max(0, static_cast<int>(std::floor((logical + origin) * ratio)) - startDevice);
    };
    const auto endDevice = [this, ratio](qreal logical, qreal origin, int startDevice, int length) {
        int end = static_cast<int>(std::ceil((logical + origin) * ratio)) - startDevice;
        while (end > 0 && m_zoom.pixelAt(end - 1, ratio) >= length) {
            --end; // beyond the picture's last pixel, where the background shows
        }
        return end;
    };
    const int left = firstDevice(area.left(), corner.x(), start.x());
    const int top = firstDevice(area.top(), corner.y(), start.y());
    const int right = endDevice(area.right() + 1, corner.x(), start.x(), m_picture.width());
    const int bottom = endDevice(area.bottom() + 1, corner.y(), start.y(), m_picture.height());
    if (right <= left || bottom <= top) {
        return;
    }
    std::vector<int> columns(static_cast<std::size_t>(right - left));
    for (int x = left; x < right; ++x) {
        columns[static_cast<std::size_t>(x - left)] = m_zoom.pixelAt(x, ratio);
    }
    std::vector<std::uint32_t> pixels(columns.size());
    QImage shown(right - left, bottom - top, QImage::Format_RGB32);
    for (int y = top; y < bottom; ++y) {
        const int row = m_zoom.pixelAt(y, ratio);
        auto* line = reinterpret_cast<std::uint32_t*>(shown.scanLine(y - top));
        if (row < m_blackRows) {
            std::fill(line, line + pixels.size(), 0xFF000000u);
            continue;
        }
        const std::uint32_t* source = m_picture.row(row);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            pixels[i] = source[columns[i]];
        }
        if (m_rowFilter) {
            m_rowFilter->filter(pixels);
        }
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const std::uint32_t p = pixels[i]; // R, G, B in the low bytes; RGB32 wants B, G, R
            line[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
        }
    }
    shown.setDevicePixelRatio(ratio);
    painter.drawImage(
        QPointF((start.x() + left) / ratio - corner.x(), (start.y() + top) / ratio - corner.y()),
        shown);
}

QPoint ImageControl::pixelUnder(QPointF inWindow) const {
    // Under a scale factor Qt gives a child widget its position rounded to whole logical pixels,
    // often the neighbour of the pixel drawn under the pointer; the position in the window keeps
    // the fraction. From it comes the device pixel the pointer is on. The painter draws the
    // scaled picture from the device pixel nearest the control's corner, each device pixel
    // showing the picture pixel that its centre falls in; the same rule reads it back.
    const qreal ratio = devicePixelRatioF();
    const QPointF corner = mapTo(window(), QPointF(0, 0));
    const auto pixel = [this, ratio](qreal at, qreal start) {
        return static_cast<int>(std::floor(m_zoom.pointUnder(at, start, ratio)));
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

bool ImageControl::event(QEvent* event) {
    // A menu asked for from the keyboard (the Menu key through the platform, an assistive tool)
    // opens at the inspected pixel, wherever the pointer is.
    if (event->type() == QEvent::ContextMenu) {
        const auto* menu = static_cast<const QContextMenuEvent*>(event);
        const QPoint at = inspectedPoint();
        if (menu->reason() == QContextMenuEvent::Keyboard && menu->pos() != at) {
            QContextMenuEvent there(QContextMenuEvent::Keyboard, at, mapToGlobal(at),
                                    menu->modifiers());
            const bool handled = QWidget::event(&there);
            event->setAccepted(there.isAccepted());
            return handled;
        }
    }
    return QWidget::event(event);
}

void ImageControl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        const QPoint at = inspectedPoint();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at),
                               event->modifiers());
        QCoreApplication::sendEvent(this, &menu);
        return;
    }
    static constexpr std::pair<int, QPoint> Steps[] = {{Qt::Key_Left, {-1, 0}},
                                                       {Qt::Key_Right, {1, 0}},
                                                       {Qt::Key_Up, {0, -1}},
                                                       {Qt::Key_Down, {0, 1}}};
    for (const auto& [key, step] : Steps) {
        if (event->key() == key && !(event->modifiers() & ~Qt::KeypadModifier)) {
            emit arrowPressed(step);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace image
