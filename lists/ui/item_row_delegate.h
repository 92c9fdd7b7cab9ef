#pragma once

#include <QStyledItemDelegate>

namespace lists {

// Draws the rows of the item list as the style draws them, after the row's index in a column of
// its own, 13 pixels high as the colour list's rows are, so that the two lists line up row by row
// under every style.
class ItemRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace lists
