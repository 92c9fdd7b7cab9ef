/*
 * Paints a framed container and keeps its docked children inside the frame. Setters that change
 * the frame's thickness go through realign(), which docks the children again and schedules a
 * repaint; those that change only the look just call update(). A resize also leads to realign(),
 * and AlignChildren calls it for child panels that are not visible, so docking passes down through
 * nested panels.
 */
#include "widgets/panel.h"

#include "widgets/align.h"

#include <QPaintEvent>
#include <QPainter>

namespace widgets {

namespace {

// Draws `width` nested one-pixel edges: light at the top and left for a raised bevel, dark for a
// lowered one. Returns the rectangle left inside.
QRect DrawBevel(QPainter& painter, QRect rect, Bevel bevel, int width, const QPalette& palette) {
    const QColor topLeft =
        bevel == Bevel::Raised ? palette.color(QPalette::Light) : palette.color(QPalette::Dark);
    const QColor bottomRight =
        bevel == Bevel::Raised ? palette.color(QPalette::Dark) : palette.color(QPalette::Light);
    // Stops early when no room is left: a 10 by 4 rectangle with width 3 shrinks to 8 by 2, then 6
    // by 0, and gets two edges.
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        // Drawn second, so this colour takes the top right and bottom left corner pixels that both
        // pairs of lines share.
        painter.setPen(bottomRight);
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
        rect.adjust(1, 1, -1, -1);
    }
    return rect;
}

} // namespace

Panel::Panel(QWidget* parent) : QWidget(parent), m_background(palette().color(QPalette::Button)) {
    // Tells Qt not to erase the background first, so paintEvent must cover the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Panel::setBevelOuter(Bevel bevel) {
    m_outer = bevel;
    realign();
}

void Panel::setBevelInner(Bevel bevel) {
    m_inner = bevel;
    realign();
}

void Panel::setBevelWidth(int width) {
    m_bevelWidth = width;
    realign();
}

void Panel::setBorderWidth(int width) {
    m_borderWidth = width;
    realign();
}

void Panel::setTileFrame(bool on) {
    m_tileFrame = on;
    update();
}

void Panel::setCaption(const QString& caption) {
    m_caption = caption;
    setAccessibleName(caption);
    update();
}

void Panel::setBackgroundColor(const QColor& color) {
    if (color == m_background) {
        return;
    }
    m_background = color;
    if (m_describeColor) {
        setAccessibleDescription(m_describeColor(color));
    }
    update();
}

void Panel::setColorDescription(std::function<QString(const QColor&)> describe) {
    m_describeColor = std::move(describe);
    // Describes the current colour at once, since setBackgroundColor returns early when the colour
    // stays the same. An empty function clears the description.
    setAccessibleDescription(m_describeColor ? m_describeColor(m_background) : QString());
}

// Must agree with the insets paintEvent steps through, or children would cover the frame. A bevel
// set to None takes no room: border 2 with both bevels 3 wide gives 8, with one bevel 5.
int Panel::frameWidth() const {
    return m_borderWidth + (m_outer != Bevel::None ? m_bevelWidth : 0) +
           (m_inner != Bevel::None ? m_bevelWidth : 0);
}

QRect Panel::clientRect() const {
    const int inset = frameWidth();
    return rect().adjusted(inset, inset, -inset, -inset);
}

void Panel::realign() {
    AlignChildren(this, clientRect());
    update();
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    QRect area = rect();
    if (m_outer != Bevel::None) {
        area = DrawBevel(painter, area, m_outer, m_bevelWidth, palette());
    }
    area.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    if (m_inner != Bevel::None) {
        area = DrawBevel(painter, area, m_inner, m_bevelWidth, palette());
    }
    if (m_tileFrame) {
        // Starts again from the full rectangle and comes after the bevels, so it paints over the
        // outermost two pixels. frameWidth() does not count it.
        DrawBevel(painter, DrawBevel(painter, rect(), Bevel::Lowered, 1, palette()), Bevel::Raised,
                  1, palette());
    }
    if (!m_caption.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(area, Qt::AlignCenter, m_caption);
    }
}

void Panel::resizeEvent(QResizeEvent*) {
    realign();
}

} // namespace widgets
