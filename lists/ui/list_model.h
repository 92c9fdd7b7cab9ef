#pragma once

#include "lists/line_list.h"
#include "lists/name_list.h"

#include <QAbstractListModel>
#include <string>

namespace lists {

// One of the window's lists as the list views show it: a row a line, each byte one character
// (Latin-1), so that whatever a list file held comes back unchanged. Views ask only for the rows
// they draw, so a list of millions of lines opens at once. A row's tooltip is the name of its pair,
// when a name list is given and names it, and the pair's variants when a variant list is given and
// lists some.
class ListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // A row shows at most this many characters of its line; the line itself is kept whole.
    static constexpr int ShownCharacters = 256;

    using QAbstractListModel::QAbstractListModel;

    const LineList& lines() const { return m_lines; }
    void setLines(LineList lines);
    void append(std::string_view line);
    void removeLine(int row);
    // The names the rows' tooltips show; the list outlives the model or is unset first.
    void setNames(const NameList* names) { m_names = names; }
    // The variant lines the rows' tooltips show, under the same rule.
    void setVariants(const NameList* variants) { m_variants = variants; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    LineList m_lines;
    const NameList* m_names = nullptr;
    const NameList* m_variants = nullptr;
};

// A name as the window shows it: UTF-8, or one character a byte when it is not valid UTF-8; a
// name longer than ListModel::ShownCharacters is cut there and ends in an ellipsis.
QString NameText(std::string_view name);

} // namespace lists
