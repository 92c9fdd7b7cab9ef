/*
 * Builds the view's fixed-pitch fonts once and measures them, so that painting and hit testing
 * share the same sizes.
 */
#include "widgets/text_metrics.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <algorithm>

namespace widgets {

namespace {

QFont FixedFont(int pointSize) {
    QFont font(QStringLiteral("Courier New"), pointSize);
    // The hint guides Qt to a typewriter face where the named family is not installed.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

} // namespace

TextMetrics::TextMetrics()
    : m_textFont(FixedFont(10)), m_boldFont(m_textFont), m_italicFont(m_textFont),
      m_gutterFont(FixedFont(8)) {
    m_boldFont.setBold(true);
    m_italicFont.setItalic(true);
    m_charWidth = QFontMetricsF(m_textFont).horizontalAdvance(QLatin1Char('M'));
    const QFontMetrics lines(m_textFont);
    // At least 1, because the view divides by the line height.
    m_lineHeight = std::max(1, lines.lineSpacing());
    m_ascent = lines.ascent();
    m_gutterDigitWidth = QFontMetrics(m_gutterFont).horizontalAdvance(QLatin1Char('0'));
}

// Counts decimal digits by dividing: 1234 lines need 4, so with digits 7 pixels wide the gutter is
// 4 * 7 + 3 * 4 = 40. No lines count as one digit, raised to two.
int TextMetrics::gutterWidth(std::size_t lineCount) const {
    int digits = 1;
    for (std::size_t count = lineCount; count >= 10; count /= 10) {
        ++digits;
    }
    return std::max(digits, 2) * m_gutterDigitWidth + 3 * GutterPadding;
}

} // namespace widgets
