#include "lists/ui/list_model.h"

#include <climits>

namespace lists {

void ListModel::setLines(LineList lines) {
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

void ListModel::append(std::string_view line) {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_lines.append(line);
    endInsertRows();
}

void ListModel::removeLine(int row) {
    beginRemoveRows({}, row, row);
    m_lines.erase(static_cast<std::size_t>(row));
    endRemoveRows();
}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(m_lines.size(), INT_MAX));
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return {};
    }
    const std::string_view line = m_lines[static_cast<std::size_t>(index.row())];
    if (line.size() > ShownCharacters) {
        return QString::fromLatin1(line.data(), ShownCharacters) + QChar(0x2026);
    }
    return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
}

} // namespace lists
