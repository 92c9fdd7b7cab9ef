#pragma once

#include <QStyledItemDelegate>

namespace lists {

// Draws the rows of the colour list: each row filled with the colour its line holds, with the
// row's index at its top-left corner in black or white by the colour's luminance, framed in the
// highlight colour when selected. A line that is not a colour value (not an integer, or outside 0
// to 16777215) is drawn on the list's background, or the highlight when selected, with its index
// and its text. Rows are 13 pixels high.
class ColorRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int RowHeight = 13;

    // The colour of the index drawn on a row of colour `fill`: black or white, the one of higher
    // contrast.
    static QColor IndexColorOn(const QColor& fill);

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace lists
