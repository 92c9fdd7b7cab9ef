/*
 * Serves a LineList to Qt views, one row per line, reading text on demand. Changes to the lines
 * happen between the begin and end calls that Qt requires, so attached views stay in step.
 * Tooltips come from the optional name and variant lists, looked up by the same row number as the
 * line.
 */
#include "lists/ui/list_model.h"

#include <climits>

namespace lists {

void ListModel::setLines(LineList lines) {
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

void ListModel::append(std::string_view line) {
    // Taken before the append, the old count is the index of the new row.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_lines.append(line);
    endInsertRows();
}

// The caller passes an existing row; it is not checked here.
void ListModel::removeLine(int row) {
    beginRemoveRows({}, row, row);
    m_lines.erase(static_cast<std::size_t>(row));
    endRemoveRows();
}

int ListModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent has none. The count is capped because Qt numbers
    // rows with int.
    return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(m_lines.size(), INT_MAX));
}

QString NameText(std::string_view name) {
    constexpr std::size_t Shown = ListModel::ShownCharacters;
    // The whole name is checked, not the shortened start: a cut in the middle of a character would
    // make valid UTF-8 look invalid and be read as Latin-1.
    const bool utf8 =
        QUtf8StringView(name.data(), static_cast<qsizetype>(name.size())).isValidUtf8();
    // A character takes at most four bytes; a character cut at the end is cut off below.
    const std::string_view start = name.substr(0, 4 * Shown + 4);
    const QByteArrayView bytes(start.data(), static_cast<qsizetype>(start.size()));
    QString text = utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    if (text.size() > static_cast<qsizetype>(Shown)) {
        text = text.left(static_cast<qsizetype>(Shown)) + QChar(0x2026);
    }
    return text;
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::ToolTipRole) {
        const auto row = static_cast<std::size_t>(index.row());
        const std::string_view name = m_names ? m_names->nameOf(row) : std::string_view();
        const std::string_view variants = m_variants ? m_variants->nameOf(row) : std::string_view();
        QString text = name.empty() ? QString() : NameText(name);
        if (!variants.empty()) {
            text +=
                (text.isEmpty() ? "" : "\n") + QStringLiteral("Variants: ") + NameText(variants);
        }
        // An empty QVariant means the row has no tooltip.
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) {
        return {};
    }
    const std::string_view line = m_lines[static_cast<std::size_t>(index.row())];
    // Latin-1 gives one character per byte, so the byte count can be compared with the character
    // limit directly.
    if (line.size() > ShownCharacters) {
        return QString::fromLatin1(line.data(), ShownCharacters) + QChar(0x2026);
    }
    return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
}

} // namespace lists
