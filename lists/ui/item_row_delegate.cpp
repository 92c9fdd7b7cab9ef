#include "lists/ui/item_row_delegate.h"

#include "lists/ui/color_row_delegate.h"

namespace lists {

QSize ItemRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), ColorRowDelegate::RowHeight};
}

} // namespace lists
