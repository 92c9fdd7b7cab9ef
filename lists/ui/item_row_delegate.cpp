/*
 * Paints a list row as its number in a column at the left and the styled item in the rest of the
 * rectangle. Painting and size hint take the column's width from the same helper, so the space
 * asked for matches the space used.
 */
#include "lists/ui/item_row_delegate.h"

#include "lists/ui/color_row_delegate.h"

#include <QPainter>

namespace lists {

namespace {

constexpr int IndexGap = 4;

// The width of the index column: that of the list's largest index.
int IndexWidth(const QStyleOptionViewItem& option, const QModelIndex& index) {
    const int last = std::max(0, index.model()->rowCount() - 1);
    return option.fontMetrics.horizontalAdvance(QString::number(last)) + IndexGap;
}

} // namespace

void ItemRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const int indexWidth = IndexWidth(option, index);
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Text));
    // For a row 200 pixels wide and a column of 24, the right edge moves in by 180, leaving 20 for
    // the right-aligned digits and 4 free before the item.
    painter->drawText(option.rect.adjusted(0, 0, -(option.rect.width() - indexWidth + IndexGap), 0),
                      Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
                      QString::number(index.row()));
    painter->restore();
    QStyleOptionViewItem line = option;
    line.rect.setLeft(option.rect.left() + indexWidth);
    QStyledItemDelegate::paint(painter, line, index);
}

QSize ItemRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width() + IndexWidth(option, index),
            ColorRowDelegate::RowHeight};
}

} // namespace lists
