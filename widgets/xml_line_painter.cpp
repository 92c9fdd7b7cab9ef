#include "widgets/xml_line_painter.h"

#include "widgets/qt_conversions.h"
#include "widgets/xml_line_tokenizer.h"

#include <QPainter>
#include <QPalette>
#include <QRectF>
#include <algorithm>

namespace widgets {

namespace {

// Columns read past the last visible one, so that a run cut at the edge still sees how it starts.
constexpr std::size_t kTokenLookahead = 4;

// Control characters, such as a break kept inside a line, show as blanks.
QString DisplayText(std::string_view bytes) {
    QString text = Latin1Text(bytes);
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}

} // namespace

XmlLinePainter::XmlLinePainter(QPainter& painter, const TextMetrics& metrics,
                               const QPalette& colors, int textLeft, std::size_t firstColumn,
                               std::size_t endColumn, bool coloured)
    : m_painter(painter), m_metrics(metrics), m_colors(colors), m_textLeft(textLeft),
      m_firstColumn(firstColumn), m_endColumn(endColumn), m_coloured(coloured) {
    // On a dark base the colours are light variants of the same hues, readable at a contrast of
    // at least 4.5:1.
    const bool darkBase = colors.color(QPalette::Base).lightness() < 128;
    const auto pick = [darkBase](QColor onLight, QColor onDark) {
        return darkBase ? onDark : onLight;
    };
    m_styles = {{
        {colors.color(QPalette::Text), &metrics.textFont()},                   // Text
        {pick(QColor(0, 0, 255), QColor(110, 160, 255)), &metrics.textFont()}, // Symbol
        {pick(QColor(128, 0, 0), QColor(255, 140, 140)), &metrics.boldFont()}, // ElementName
        {pick(QColor(128, 0, 0), QColor(255, 140, 140)), &metrics.textFont()}, // AttributeName
        {pick(QColor(0, 0, 128), QColor(150, 170, 255)), &metrics.boldFont()}, // AttributeValue
        {pick(QColor(0, 0, 255), QColor(110, 160, 255)), &metrics.textFont()}, // Declaration
        {pick(QColor(128, 128, 128), QColor(170, 170, 170)), &metrics.italicFont()}, // Comment
    }};
}

double XmlLinePainter::xOf(std::size_t column) const {
    return m_textLeft + (static_cast<double>(column) - static_cast<double>(m_firstColumn)) *
                            m_metrics.charWidth();
}

void XmlLinePainter::paint(std::string_view text, int top, std::size_t selectedFrom,
                           std::size_t selectedTo) const {
    const std::size_t fillFrom = std::max(selectedFrom, m_firstColumn);
    const std::size_t fillTo = std::min(selectedTo, m_endColumn);
    if (fillFrom < fillTo) {
        m_painter.fillRect(QRectF(xOf(fillFrom), top, (fillTo - fillFrom) * m_metrics.charWidth(),
                                  m_metrics.lineHeight()),
                           m_colors.color(QPalette::Highlight));
    }

    if (m_firstColumn >= text.size()) {
        return;
    }
    const int baseline = top + m_metrics.ascent();
    if (!m_coloured) {
        draw(text, 0, text.size(), baseline, selectedFrom, selectedTo,
             m_styles[static_cast<std::size_t>(XmlTokenKind::Text)]);
        return;
    }
    // draw() leaves out whatever lies outside the visible columns.
    const std::size_t readTo = std::min(text.size(), m_endColumn + kTokenLookahead);
    for (const XmlToken& token : TokenizeXmlLine(text.substr(0, readTo))) {
        draw(text, token.begin, token.begin + token.length, baseline, selectedFrom, selectedTo,
             m_styles[static_cast<std::size_t>(token.kind)]);
    }
}

void XmlLinePainter::draw(std::string_view text, std::size_t from, std::size_t to, int baseline,
                          std::size_t selectedFrom, std::size_t selectedTo,
                          const TokenStyle& style) const {
    from = std::max(from, m_firstColumn);
    to = std::min(to, m_endColumn);
    if (from >= to) {
        return;
    }
    // Up to three pieces: before, inside and after the selection.
    const std::size_t cuts[] = {from, std::clamp(selectedFrom, from, to),
                                std::clamp(selectedTo, from, to), to};
    for (int piece = 0; piece < 3; ++piece) {
        if (cuts[piece] >= cuts[piece + 1]) {
            continue;
        }
        m_painter.setPen(piece == 1 ? m_colors.color(QPalette::HighlightedText) : style.color);
        m_painter.setFont(*style.font);
        m_painter.drawText(QPointF(xOf(cuts[piece]), baseline),
                           DisplayText(text.substr(cuts[piece], cuts[piece + 1] - cuts[piece])));
    }
}

} // namespace widgets
