#pragma once

#include "util/line_source.h"
#include "util/line_store.h"
#include "widgets/drag_scroll.h"
#include "widgets/text_caret.h"
#include "widgets/text_metrics.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace widgets {

class XmlLinePainter;

// A read-only view of an XML document given as a line source. It asks the source only for the
// lines it needs: it paints the lines in sight, with line numbers in a gutter, XML colouring and a
// right-margin line, and offers a caret, selection by mouse and keyboard (kept by a TextCaret),
// and copying. Text bytes are shown as Latin-1 characters.
class TextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    using Position = util::LinePosition;

    // The largest selection that copying puts on the clipboard; a larger one is refused, since the
    // clipboard holds its own copies of the text. Assistive tools get at most as much at a time.
    static constexpr std::uint64_t MaxCopyBytes = std::uint64_t{64} << 20;

    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    // Shows `source` from its first line. The view follows its changes: replaced lines reset the
    // caret, added lines keep it. The source must outlive the view or be replaced before it goes.
    void setSource(util::LineSource& source);
    const util::LineSource& source() const { return *m_source; }

    Position cursorPosition() const { return m_caret.cursor(); }
    // Where the selection starts; the caret's position when nothing is selected.
    Position anchorPosition() const { return m_caret.anchor(); }
    // Moves the caret to `position` (clamped to the text) and scrolls it into sight; with
    // `keepAnchor` the selection then reaches from the anchor to the caret.
    void setCursorPosition(Position position, bool keepAnchor = false);
    bool hasSelection() const { return m_caret.hasSelection(); }
    // The selection's first and last position in text order; both the caret's without one.
    Position selectionStart() const { return m_caret.selectionStart(); }
    Position selectionEnd() const { return m_caret.selectionEnd(); }
    // The selected text, lines joined by CR LF.
    std::string selectedText() const { return m_caret.selectedText(); }
    std::uint64_t selectedSize() const { return m_caret.selectedSize(); }
    void selectAll();
    // Puts the selected text on the clipboard; without a selection nothing happens, and a
    // selection larger than MaxCopyBytes is refused with copyRefused().
    void copy();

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
    std::uint64_t offsetOf(Position position) const { return m_source->offsetOf(position); }
    Position positionOf(std::uint64_t offset) const { return m_source->positionOf(offset); }
    // The run of letters, digits and '_' that touches `position`, as [first, second); empty when
    // neither neighbour is such a character.
    std::pair<Position, Position> wordAt(Position position) const {
        return m_caret.wordAt(position);
    }
    // Changes whenever the lines are replaced, so that offsets taken before can be told stale.
    std::uint64_t textGeneration() const { return m_textGeneration; }

signals:
    // A copy of `bytes` bytes was asked for and not made, as it exceeds MaxCopyBytes.
    void copyRefused(std::uint64_t bytes);
    // A paint or an action of the user failed (for want of memory, say) and was left off; the
    // view stays usable. It may come from a paint: a receiver that shows a box should be queued.
    void failed(const QString& message);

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
    // Runs an event's work; a failure is reported through failed() instead of ending the program.
    template <typename Work> void guarded(Work&& work);
    void reportFailure(const std::exception& failure);
    void paintText(QPainter& painter, const QRect& area);
    void documentChanged(bool resetCursor);
    void updateAccessibleDescription();
    void updateScrollBars();
    void ensureCursorVisible();
    void restartCaretBlink();
    void moveTo(Position position, bool keepAnchor);
    // Shows the caret where the model put it: in sight, blinking anew, announced.
    void caretMoved(bool hadSelection);
    bool moveByKey(const QKeyEvent& event);
    int gutterWidth() const;
    int textLeft() const;
    int columnsPerPage() const;
    void paintLine(const XmlLinePainter& lines, std::size_t index, int top) const;

    util::LineStore m_noLines;
    util::LineSource* m_source = &m_noLines;
    TextCaret m_caret{m_noLines};

    TextMetrics m_metrics;

    QBasicTimer m_caretBlink;
    bool m_caretShown = true;
    bool m_selecting = false;
    DragScroll m_dragScroll;
    // A failed paint is reported once, not at every repaint that fails the same way.
    bool m_paintFailed = false;
    std::uint64_t m_textGeneration = 0;
};

} // namespace widgets
