#pragma once

#include <QFont>
#include <cstddef>

namespace widgets {

// The fonts of a TextView and the sizes that follow from them: a fixed-pitch text font with its
// bold and italic, and a smaller one for the line numbers in the gutter.
class TextMetrics {
public:
    // Room on each side of the line numbers in the gutter.
    static constexpr int GutterPadding = 4;

    TextMetrics();

    const QFont& textFont() const { return m_textFont; }
    const QFont& boldFont() const { return m_boldFont; }
    const QFont& italicFont() const { return m_italicFont; }
    const QFont& gutterFont() const { return m_gutterFont; }
    qreal charWidth() const { return m_charWidth; }
    int lineHeight() const { return m_lineHeight; }
    int ascent() const { return m_ascent; }
    // The gutter's width for the numbers of `lineCount` lines, room for two digits at least.
    int gutterWidth(std::size_t lineCount) const;

private:
    QFont m_textFont;
    QFont m_boldFont;
    QFont m_italicFont;
    QFont m_gutterFont;
    qreal m_charWidth = 8;
    int m_lineHeight = 16;
    int m_ascent = 12;
    int m_gutterDigitWidth = 7;
};

} // namespace widgets
