#pragma once

#include "image/bitmap.h"

#include <QImage>
#include <QWidget>

namespace image {

// The picture's pixels seen as a QImage without a copy, as they are RGBX words already; valid while
// the picture lives unchanged.
QImage ImageOf(const Bitmap& picture);

// Shows a picture 1:1 from its top-left corner. Its size follows the picture: a non-empty picture
// resizes the control when given; an empty one leaves the size until the control is next placed;
// and whenever the control is placed, its size becomes its picture's size (0 x 0 without one).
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

    void setLeft(int left);
    void setTop(int top);

    // Repaints rows [firstRow, endRow) at once, without waiting for the event loop.
    void repaintRows(int firstRow, int endRow);

signals:
    void mousePressed(Qt::MouseButton button, QPoint position);
    void mouseMoved(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToPicture();
    // The picture pixel drawn under the pointer of `event`, or at a position in the window.
    QPoint pixelUnder(const QMouseEvent& event) const;
    QPoint pixelUnder(QPointF inWindow) const;

    Bitmap m_picture;
    int m_blackRows = 0;
};

} // namespace image
