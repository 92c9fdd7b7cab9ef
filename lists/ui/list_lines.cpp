/*
 * Converts between the rows of a list control and byte strings. Both directions pass the length
 * explicitly, so a zero byte within a line does not end it.
 */
#include "lists/ui/list_lines.h"

#include <QListWidget>

namespace lists {

Lines LinesOf(const QListWidget& list) {
    Lines lines;
    lines.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i) {
        const QByteArray bytes = list.item(i)->text().toLatin1();
        lines.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return lines;
}

// Replaces what the control held; the texts are complete before it is cleared.
void SetLines(QListWidget& list, const Lines& lines) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& line : lines) {
        texts.append(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    }
    list.clear();
    list.addItems(texts);
}

void AppendLine(QListWidget& list, const std::string& line) {
    list.addItem(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
}

} // namespace lists
