#pragma once

#include "widgets/text_metrics.h"
#include "widgets/xml_token.h"

#include <QColor>
#include <QFont>
#include <array>
#include <cstddef>
#include <string_view>

class QPainter;
class QPalette;

namespace widgets {

// Paints lines of XML in the columns from `firstColumn` up to `endColumn`, coloured by their
// tokens (or in plain text colour when `coloured` is false), the selected columns highlighted.
// Column `firstColumn` starts at x = `textLeft`; control characters show as blanks.
class XmlLinePainter {
public:
    XmlLinePainter(QPainter& painter, const TextMetrics& metrics, const QPalette& colors,
                   int textLeft, std::size_t firstColumn, std::size_t endColumn, bool coloured);

    // Paints `text` as the line whose top is at `top`. The columns from `selectedFrom` up to
    // `selectedTo` show as selected; the column just past the text stands for its line break.
    void paint(std::string_view text, int top, std::size_t selectedFrom,
               std::size_t selectedTo) const;

private:
    struct TokenStyle {
        QColor color;
        const QFont* font;
    };
    // Indexed by XmlTokenKind, in its order.
    using TokenStyles = std::array<TokenStyle, static_cast<std::size_t>(XmlTokenKind::Comment) + 1>;

    double xOf(std::size_t column) const;
    void draw(std::string_view text, std::size_t from, std::size_t to, int baseline,
              std::size_t selectedFrom, std::size_t selectedTo, const TokenStyle& style) const;

    QPainter& m_painter;
    const TextMetrics& m_metrics;
    const QPalette& m_colors;
    int m_textLeft;
    std::size_t m_firstColumn;
    std::size_t m_endColumn;
    bool m_coloured;
    TokenStyles m_styles;
};

} // namespace widgets
