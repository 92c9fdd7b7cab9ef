#pragma once

#include <QColor>
#include <QScrollArea>

namespace widgets {

// A scrolling area whose children are placed freely on a content surface. The scroll range
// follows the children: scroll bars appear when a child reaches beyond the visible area. While a
// child has the keyboard focus, the box's edge is drawn as a focus ring in the highlight colour,
// outside the visible area, so that it covers nothing the box shows.
class ScrollBox : public QScrollArea {
    Q_OBJECT
public:
    // The focus ring's width in pixels; the box keeps that much edge around its visible area.
    static constexpr int FocusRingWidth = 2;

    explicit ScrollBox(QWidget* parent = nullptr);

    // The surface that the free-standing children belong to.
    QWidget* content() const { return m_content; }
    void setBackgroundColor(const QColor& color);
    void setScrollStep(int pixels);

    // Whether a child on the content surface has the keyboard focus.
    bool hasFocusInside() const;

protected:
    // Tab moves the focus on without scrolling: a child as large as a picture keeps showing the
    // part the user scrolled to.
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateRange();
    // The edge beyond the style's frame, up to the focus ring's width.
    void reserveRingEdge();
    void paintEdge();

    QWidget* m_content;
};

} // namespace widgets
