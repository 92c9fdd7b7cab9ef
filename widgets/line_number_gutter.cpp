/*
 * Fills the gutter, draws a rule along its right edge, then writes right-aligned line numbers down
 * to the bottom or the last line.
 */
#include "widgets/line_number_gutter.h"

#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QString>

namespace widgets {

void PaintLineNumberGutter(QPainter& painter, const TextMetrics& metrics, const QPalette& colors,
                           int width, int height, std::size_t firstLine, std::size_t lineCount) {
    painter.fillRect(QRect(0, 0, width, height), colors.color(QPalette::Window));
    painter.setPen(colors.color(QPalette::Mid));
    painter.drawLine(width - 1, 0, width - 1, height);
    painter.setPen(colors.color(QPalette::WindowText));
    painter.setFont(metrics.gutterFont());
    const int lineHeight = metrics.lineHeight();
    // Needs a line height above zero. With height 40 and line height 16 the tops are 0, 16 and 32,
    // so a partly visible last line gets its number too.
    for (int top = 0; top < height; top += lineHeight) {
        const std::size_t index = firstLine + static_cast<std::size_t>(top / lineHeight);
        if (index >= lineCount) {
            break;
        }
        painter.drawText(QRect(0, top, width - TextMetrics::GutterPadding, lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(index + 1));
    }
}

} // namespace widgets
