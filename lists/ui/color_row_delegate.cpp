/*
 * Paints each row of the colour list from its display text, which ColorOfLine turns into a colour
 * or nothing. That result decides the fill, the label and the way selection is shown: a frame over
 * a colour, a highlighted background otherwise. The focus rectangle is drawn last, over the rest.
 */
#include "lists/ui/color_row_delegate.h"

#include "lists/ui/color_line.h"
#include "widgets/readable_color.h"

#include <QApplication>
#include <QPainter>
#include <optional>

namespace lists {

QColor ColorRowDelegate::IndexColorOn(const QColor& fill) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On equal contrast black wins.
    return widgets::ContrastRatio(black, fill) >= widgets::ContrastRatio(white, fill) ? black
                                                                                      : white;
}

void ColorRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QString line = index.data(Qt::DisplayRole).toString();
    const std::optional<QColor> color = ColorOfLine(line);
    const QColor fill = color.value_or(option.palette.color(QPalette::Base));
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QString label =
        color ? QString::number(index.row()) : QStringLiteral("%1 %2").arg(index.row()).arg(line);

    // Paired with restore() at the end, so the pen, brush and font set here do not carry over to
    // the next row painted.
    painter->save();
    if (color) {
        // The index is black or white, whichever stands out more from the row's colour; a
        // selected row is framed in the highlight colour, as its text cannot change colour.
        painter->fillRect(option.rect, fill);
        painter->setPen(IndexColorOn(fill));
    } else {
        painter->fillRect(option.rect, selected ? option.palette.color(QPalette::Highlight) : fill);
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }
    painter->setFont(option.font);
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label);
    if (color && selected) {
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the outline, so insetting by 1 keeps the frame inside
        // the row: for a row from 0 to 13 the outline runs from 1 to 12 and the stroke covers 0 to
        // 13.
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    }
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        // Assigns just the QStyleOption part, such as the rectangle, state and palette; the
        // background colour belongs to the focus option and is set separately.
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = fill;
        const QWidget* widget = option.widget;
        // The option may carry no widget, in which case the application's style draws.
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

QSize ColorRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
}

} // namespace lists
