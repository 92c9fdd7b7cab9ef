#pragma once

#include "widgets/line_store.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QClipboard>
#include <QFont>
#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace widgets {

// A read-only view of an XML document held in one LineStore. It paints only the lines in sight,
// with line numbers in a gutter, XML colouring and a right-margin line, and offers a caret,
// selection by mouse and keyboard, and copying. Text bytes are shown as Latin-1 characters.
class TextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // A place between characters: a line index and a column, both from 0.
    struct Position {
        std::size_t line = 0;
        std::size_t column = 0;

        auto operator<=>(const Position&) const = default;
    };

    explicit TextView(QWidget* parent = nullptr);

    // The editor operations; each resets or keeps the caret as an editor would and updates the
    // view at once.
    void setText(std::string_view text);
    std::string text() const { return m_lines.text(); }
    void appendLine(std::string_view line);
    // See LineStore::appendTerminatedLines for the precondition.
    void appendTerminatedLines(std::string&& terminatedLines);
    void clear();
    const LineStore& lines() const { return m_lines; }
    // Writes the lines to `path`; see LineStore::saveTo.
    void saveTo(const std::string& path) const { m_lines.saveTo(path); }

    Position cursorPosition() const { return m_cursor; }
    // Where the selection starts; the caret's position when nothing is selected.
    Position anchorPosition() const { return m_anchor; }
    // Moves the caret to `position` (clamped to the text) and scrolls it into sight; with
    // `keepAnchor` the selection then reaches from the anchor to the caret.
    void setCursorPosition(Position position, bool keepAnchor = false);
    bool hasSelection() const { return m_anchor != m_cursor; }
    // The selected text, lines joined by CR LF.
    std::string selectedText() const;
    void selectAll();
    // Puts the selected text on the clipboard; without a selection nothing happens.
    void copy() const;

    std::size_t firstVisibleLine() const;
    std::size_t firstVisibleColumn() const;
    // How many whole lines fit in the viewport (at least 1).
    int linesPerPage() const;
    // The caret rectangle at `position`, in viewport coordinates.
    QRect cursorRect(Position position) const;
    // The position nearest to `point`, in viewport coordinates.
    Position positionAt(const QPoint& point) const;
    // A position as a byte offset into the whole text (the lines joined by CR LF), and back; an
    // offset inside a line break gives the end of the line before it.
    std::size_t offsetOf(Position position) const;
    Position positionOf(std::size_t offset) const;
    // The run of letters, digits and '_' that touches `position`, as [first, second); empty when
    // neither neighbour is such a character.
    std::pair<Position, Position> wordAt(Position position) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void documentChanged(bool resetCursor);
    void updateMetrics();
    void updateScrollBars();
    void ensureCursorVisible();
    void restartCaretBlink();
    void moveTo(Position position, bool keepAnchor, bool keepPreferredColumn = false);
    void announceCaret(bool hadSelection);
    bool moveByKey(QKeyEvent* event);
    std::size_t lineLength(std::size_t line) const;
    Position clamped(Position position) const;
    Position lastPosition() const;
    Position nextWord(Position from) const;
    Position previousWord(Position from) const;
    std::string_view selectedBytes() const;
    // Puts the selected text into the clipboard `mode`; without a selection nothing happens.
    void copyTo(QClipboard::Mode mode) const;
    int gutterWidth() const;
    int textLeft() const;
    int columnsPerPage() const;
    void paintLine(QPainter& painter, std::size_t index, int top) const;
    void paintGutter(QPainter& painter, int height) const;

    LineStore m_lines;
    Position m_cursor;
    Position m_anchor;
    std::size_t m_preferredColumn = 0;

    QFont m_textFont;
    QFont m_boldFont;
    QFont m_italicFont;
    QFont m_gutterFont;
    qreal m_charWidth = 8;
    int m_lineHeight = 16;
    int m_ascent = 12;
    int m_gutterDigitWidth = 7;

    QBasicTimer m_caretBlink;
    bool m_caretShown = true;
    bool m_selecting = false;
};

} // namespace widgets
