#pragma once

#include "lists/line_list.h"

#include <QAbstractListModel>
#include <string>

namespace lists {

// One of the window's lists as the list views show it: a row a line, each byte one character
// (Latin-1), so that whatever a list file held comes back unchanged. Views ask only for the rows
// they draw, so a list of millions of lines opens at once.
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

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    LineList m_lines;
};

} // namespace lists
