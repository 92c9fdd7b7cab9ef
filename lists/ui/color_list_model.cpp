/*
 * Replaces the accessible text of ListModel with a description of the row's colour, leaving the
 * other roles to the base.
 */
#include "lists/ui/color_list_model.h"

#include "image/ui/color_value_text.h"
#include "lists/ui/color_line.h"

namespace lists {

QVariant ColorListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::AccessibleTextRole) {
        return ListModel::data(index, role);
    }
    // The base cuts long lines, so the text quoted below may end in an ellipsis.
    const QString line = ListModel::data(index, Qt::DisplayRole).toString();
    if (const std::optional<QColor> color = ColorOfLine(line)) {
        return image::ColorValueText(*color);
    }
    return line.isEmpty() ? QStringLiteral("empty line, not a colour value")
                          : QStringLiteral("%1, not a colour value").arg(line);
}

} // namespace lists
