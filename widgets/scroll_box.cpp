/*
 * Keeps a content widget just large enough for its children and lets QScrollArea scroll it. An
 * event filter on the content catches new children and is put on them too, so that their moves and
 * resizes recompute the content's size and their focus changes repaint the edge. The edge is
 * painted after the base class has drawn its frame, in margins reserved around the viewport.
 */
#include "widgets/scroll_box.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>

namespace widgets {

ScrollBox::ScrollBox(QWidget* parent) : QScrollArea(parent), m_content(new QWidget) {
    m_content->setAutoFillBackground(true);
    m_content->installEventFilter(this);
    setWidget(m_content);
    setWidgetResizable(false);
    setFrameShape(QFrame::StyledPanel);
    // Comes after setFrameShape, since the margin depends on the frame's width.
    reserveRingEdge();
}

void ScrollBox::reserveRingEdge() {
    // Only what the frame lacks is added: a 1-pixel frame gets a 1-pixel margin, and one of 2 or
    // more gets none.
    const int edge = std::max(0, FocusRingWidth - frameWidth());
    setViewportMargins(edge, edge, edge, edge);
}

bool ScrollBox::hasFocusInside() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && m_content->isAncestorOf(focus);
}

bool ScrollBox::focusNextPrevChild(bool next) {
    // Skips QScrollArea's version, which would scroll the newly focused child into view.
    return QWidget::focusNextPrevChild(next);
}

bool ScrollBox::event(QEvent* event) {
    if (event->type() == QEvent::StyleChange) {
        reserveRingEdge();
    }
    const bool handled = QScrollArea::event(event);
    if (event->type() == QEvent::Paint) {
        paintEdge();
    }
    return handled;
}

void ScrollBox::paintEdge() {
    // Over the style's frame: the band between it and the visible area in the content's colour,
    // or the whole edge in the highlight colour while the focus is inside.
    QPainter painter(this);
    const QRegion visible(viewport()->geometry());
    const int frame = frameWidth();
    if (hasFocusInside()) {
        // Cutting the viewport out of the clip lets the fill take the full rectangle and still
        // colour just the edge.
        painter.setClipRegion(QRegion(frameRect()) - visible);
        painter.fillRect(frameRect(), palette().color(QPalette::Highlight));
    } else {
        const QRect inside = frameRect().adjusted(frame, frame, -frame, -frame);
        painter.setClipRegion(QRegion(inside) - visible);
        painter.fillRect(inside, viewport()->palette().color(QPalette::Window));
    }
}

void ScrollBox::setBackgroundColor(const QColor& color) {
    QPalette palette = m_content->palette();
    palette.setColor(QPalette::Window, color);
    m_content->setPalette(palette);
    // The viewport shows wherever the content doesn't cover it, and paintEdge takes the band's
    // colour from its palette.
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
}

void ScrollBox::setScrollStep(int pixels) {
    horizontalScrollBar()->setSingleStep(pixels);
    verticalScrollBar()->setSingleStep(pixels);
}

bool ScrollBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::ChildAdded) {
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        update();
    } else if (watched != m_content &&
               (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // The content's own moves and resizes are left out, because scrolling moves it and
        // updateRange resizes it, which would call back into here.
        updateRange();
    }
    return QScrollArea::eventFilter(watched, event);
}

void ScrollBox::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    updateRange();
}

void ScrollBox::updateRange() {
    int right = 0;
    int bottom = 0;
    for (const QWidget* child : m_content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden()) {
            // QRect::right() is the last pixel inside: a child at x 10 and 50 wide gives 59, so it
            // reaches to 60.
            right = std::max(right, child->geometry().right() + 1);
            bottom = std::max(bottom, child->geometry().bottom() + 1);
        }
    }
    // Measures the room as if no scroll bars were shown, so that bars already there can't make
    // themselves needed. With 200 by 100 pixels of room and children reaching 150 by 120, the
    // height calls for a bar; if that leaves a viewport 185 wide, the content becomes 185 by 120.
    const QSize visible = maximumViewportSize();
    const bool needsScrolling = right > visible.width() || bottom > visible.height();
    const QSize viewport = needsScrolling ? this->viewport()->size() : visible;
    m_content->resize(std::max(right, viewport.width()), std::max(bottom, viewport.height()));
}

} // namespace widgets
