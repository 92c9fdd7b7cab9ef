#pragma once

#include "image/bitmap.h"
#include "image/ui/zoom.h"

#include <QImage>
#include <QWidget>

class QPainter;

namespace image {

class RowFilter;

// The picture's pixels seen as a QImage without a copy, as they are RGBX words already; valid while
// the picture lives unchanged.
QImage ImageOf(const Bitmap& picture);

// Shows a picture from its top-left corner, 1:1 unless zoomed. Its size follows the picture as
// shown: a non-empty picture resizes the control when given; an empty one leaves the size until
// the control is next placed; and whenever the control is placed, its size becomes its picture's
// shown size (0 x 0 without one). Positions it reports are picture pixels.
class ImageControl : public QWidget {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);

    const Bitmap& picture() const { return m_picture; }
    void setPicture(Bitmap picture);
    // Rows [0, rows) are shown black, as a scan leaves the rows it has visited; setPicture() shows
    // the whole picture again. The caller repaints what it changed.
    void setBlackRows(int rows) { m_blackRows = rows; }
    int blackRows() const { return m_blackRows; }
    // Writes the black rows into the picture itself, so that reading the picture gives what is
    // shown.
    void applyBlackRows();

    Zoom zoom() const { return m_zoom; }
    // Shows the picture at `zoom` and takes its size.
    void setZoom(Zoom zoom);
    // Shows the picture's rows through `filter` (not owned; none when null) until it is set again.
    void setRowFilter(const RowFilter* filter);

    // The picture pixel the readouts show: the arrow keys move it, a menu asked for from the
    // keyboard opens at it, and the accessible description names it with its colour.
    QPoint inspected() const { return m_inspected; }
    void setInspected(QPoint pixel);

    void setLeft(int left);
    void setTop(int top);

    // Repaints picture rows [firstRow, endRow) at once, without waiting for the event loop.
    void repaintRows(int firstRow, int endRow);

signals:
    void mousePressed(Qt::MouseButton button, QPoint position);
    void mouseMoved(QPoint position);
    // An arrow key while the control has the focus: one pixel left, right, up or down.
    void arrowPressed(QPoint step);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToPicture();
    void updateDescription();
    // Where the inspected pixel is shown, in the control, kept inside the control.
    QPoint inspectedPoint() const;
    // The picture pixel drawn under the pointer of `event`, or at a position in the window.
    QPoint pixelUnder(const QMouseEvent& event) const;
    QPoint pixelUnder(QPointF inWindow) const;
    // Paints the exposed `area` device pixel by device pixel, as zoomed and filtered, by the rule
    // that pixelUnder reads back.
    void paintScaled(QPainter& painter, const QRect& area);

    Bitmap m_picture;
    int m_blackRows = 0;
    Zoom m_zoom;
    const RowFilter* m_rowFilter = nullptr;
    QPoint m_inspected;
};

} // namespace image
