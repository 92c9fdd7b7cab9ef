/*
 * Shows a line source in a scrolling viewport and turns keys and mouse input into caret motions.
 * The scroll bars hold the first line and column in sight, and painting and hit testing both start
 * from them. Input changes the caret model first; caretMoved() then scrolls, repaints and
 * announces. Changes in the source arrive through its listener at documentChanged(), which brings
 * the caret, the scroll bars and the description into line with the new text. Work that may throw
 * runs inside guarded() or paintEvent()'s own handler, which report failures by signal.
 */
#include "widgets/text_view.h"

#include "widgets/key_motion.h"
#include "widgets/line_number_gutter.h"
#include "widgets/qt_conversions.h"
#include "widgets/saved_painter_state.h"
#include "widgets/scroll_steps.h"
#include "widgets/selection_clipboard.h"
#include "widgets/text_view_accessibility.h"
#include "widgets/text_view_accessible.h"
#include "widgets/xml_line_painter.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <optional>
#include <string_view>

namespace widgets {

namespace {

// Pixels between the gutter and the first text column.
constexpr int kTextMargin = 2;
// The column after which the right-margin line is drawn.
constexpr int kRightEdge = 1024;
constexpr int kCaretWidth = 2;

} // namespace

TextView::TextView(QWidget* parent) : QAbstractScrollArea(parent) {
    // Qt asks the installed factories for a widget's accessible interface; one serves every view.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(&TextViewAccessible::create);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    setAccessibleName(tr("Document"));
    updateScrollBars();
    updateAccessibleDescription();
}

template <typename Work> void TextView::guarded(Work&& work) {
    try {
        work();
    } catch (const std::exception& failure) {
        reportFailure(failure);
    }
}

// Running out of memory gets a message of its own, as what() of a bad_alloc would tell the user
// little.
void TextView::reportFailure(const std::exception& failure) {
    emit failed(dynamic_cast<const std::bad_alloc*>(&failure) != nullptr
                    ? tr("Not enough memory for this part of the document")
                    : QString::fromLocal8Bit(failure.what()));
}

// The listener captures this view, and the source may outlive it, so it is taken off here. Before
// any setSource() call this is the view's own empty store, which is still alive in the
// destructor's body.
TextView::~TextView() {
    m_source->setChangeListener({});
}

// The old source lets go of the view before the pointer changes, since afterwards the view could
// no longer reach it. The caret gets the new source before documentChanged() runs, which works on
// the caret and measures the new text.
void TextView::setSource(util::LineSource& source) {
    m_source->setChangeListener({});
    m_source = &source;
    m_caret.setSource(source);
    m_source->setChangeListener([this](bool replaced) { documentChanged(replaced); });
    documentChanged(true);
}

void TextView::setCursorPosition(Position position, bool keepAnchor) {
    moveTo(position, keepAnchor);
}

// Leaves out caretMoved(), so the view stays where it is instead of jumping to the end of the
// text, where the caret now stands.
void TextView::selectAll() {
    const bool hadSelection = hasSelection();
    m_caret.selectAll();
    viewport()->update();
    AnnounceCaret(*this, hadSelection);
}

void TextView::copy() {
    if (!CopySelection(*this, QClipboard::Clipboard)) {
        emit copyRefused(selectedSize());
    }
}

std::size_t TextView::firstVisibleLine() const {
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

std::size_t TextView::firstVisibleColumn() const {
    return static_cast<std::size_t>(horizontalScrollBar()->value());
}

int TextView::linesPerPage() const {
    return std::max(1, viewport()->height() / m_metrics.lineHeight());
}

// Works in double because a position may lie far out of sight: the row or column difference can be
// negative, and its pixel distance can exceed an int.
QRect TextView::cursorRect(Position position) const {
    const double x = textLeft() + (static_cast<double>(position.column) -
                                   static_cast<double>(firstVisibleColumn())) *
                                      m_metrics.charWidth();
    const double row = static_cast<double>(position.line) - static_cast<double>(firstVisibleLine());
    const double top = row * m_metrics.lineHeight();
    // Half of the int range leaves room for QRect to add the width and height without overflow.
    const double limit = INT_MAX / 2;
    return QRect(static_cast<int>(std::clamp(std::floor(x), -limit, limit)),
                 static_cast<int>(std::clamp(top, -limit, limit)), kCaretWidth,
                 m_metrics.lineHeight());
}

TextView::Position TextView::positionAt(const QPoint& point) const {
    const auto row = static_cast<long long>(std::floor(double(point.y()) / m_metrics.lineHeight()));
    const long long line = static_cast<long long>(firstVisibleLine()) + row;
    // Rounds to the nearest gap between characters: 13 pixels into the text at 8 a character is
    // 1.6, so the caret goes to the second gap. Left of the text the result falls below the first
    // visible column, which lets a drag scroll left.
    const double column = static_cast<double>(firstVisibleColumn()) +
                          std::round((point.x() - textLeft()) / m_metrics.charWidth());
    Position position;
    position.line = line < 0 ? 0 : static_cast<std::size_t>(line);
    position.column = column < 0 ? 0 : static_cast<std::size_t>(column);
    return m_source->clamped(position);
}

bool TextView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Copying and selecting belong to the view while it has the focus, not to a window action.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            // Accepting the override makes Qt send the key on as an ordinary key press, which
            // keyPressEvent() then handles.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// Catches failures itself rather than through guarded(), as it must also blank the area that was
// left half painted. A paint that succeeds clears the flag, so a later failure is reported again.
void TextView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    try {
        paintText(painter, event->rect());
        m_paintFailed = false;
    } catch (const std::exception& failure) {
        painter.setClipping(false);
        painter.fillRect(event->rect(), palette().color(QPalette::Base));
        if (!m_paintFailed) {
            // Set before the report, so that a repaint started by a receiver of the signal does
            // not report the same failure again.
            m_paintFailed = true;
            reportFailure(failure);
        }
    }
}

void TextView::paintText(QPainter& painter, const QRect& area) {
    const QPalette& colors = palette();
    painter.fillRect(area, colors.color(QPalette::Base));

    const int height = viewport()->height();
    const int gutter = gutterWidth();
    {
        const SavedPainterState clipped(painter);
        // Keeps text that is scrolled sideways, and the caret with it, from being drawn over the
        // line numbers.
        painter.setClipRect(QRect(gutter, 0, viewport()->width() - gutter, height));
        const std::size_t first = firstVisibleLine();
        const std::size_t firstColumn = firstVisibleColumn();
        // The column range reaches one past the whole columns that fit, since the right edge may
        // cut through a character.
        const XmlLinePainter lines(painter, m_metrics, colors, textLeft(), firstColumn,
                                   firstColumn + static_cast<std::size_t>(columnsPerPage()) + 1,
                                   isEnabled());
        const int lineHeight = m_metrics.lineHeight();
        // Runs to the full height, not to linesPerPage(), so a line cut by the lower edge is
        // painted too: 100 pixels at 16 a line give 6 whole lines and a seventh in part.
        for (int top = 0; top < height; top += lineHeight) {
            const std::size_t index = first + static_cast<std::size_t>(top / lineHeight);
            if (index >= m_source->lineCount()) {
                break;
            }
            // Only lines that touch the area are fetched and painted, which keeps a caret blink
            // cheap. With 16-pixel lines, an area from 40 to 60 takes the lines at 32 and 48;
            // bottom() is inclusive, hence the <=.
            if (top + lineHeight > area.top() && top <= area.bottom()) {
                paintLine(lines, index, top);
            }
        }
        // Computed in double, so that scrolling past the edge column gives a negative distance
        // instead of a wrapped one.
        const double edge = textLeft() + (kRightEdge - static_cast<double>(firstVisibleColumn())) *
                                             m_metrics.charWidth();
        if (edge >= gutter && edge < viewport()->width()) {
            painter.setPen(QColor(Qt::lightGray));
            painter.drawLine(QPointF(edge, 0), QPointF(edge, height));
        }
        if (hasFocus() && m_caretShown && isEnabled()) {
            painter.fillRect(cursorRect(m_caret.cursor()), colors.color(QPalette::Text));
        }
    }
    // The gutter lies outside the clip rectangle set above, so it is painted after the block that
    // holds the saved painter state.
    PaintLineNumberGutter(painter, m_metrics, colors, gutter, height, firstVisibleLine(),
                          m_source->lineCount());
}

void TextView::paintLine(const XmlLinePainter& lines, std::size_t index, int top) const {
    const std::string_view text = m_source->line(index);
    // Selected columns of this line; a selection that goes on past the line covers its break too.
    std::size_t selectedFrom = 0;
    std::size_t selectedTo = 0;
    if (hasSelection()) {
        const Position from = selectionStart();
        const Position to = selectionEnd();
        if (index >= from.line && index <= to.line) {
            selectedFrom = index == from.line ? from.column : 0;
            selectedTo = index == to.line ? to.column : text.size() + 1;
        }
    }
    lines.paint(text, top, selectedFrom, selectedTo);
}

// The page sizes follow from the viewport, so both scroll ranges have to be worked out again.
void TextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    guarded([this] { updateScrollBars(); });
}

void TextView::keyPressEvent(QKeyEvent* event) {
    guarded([this, event] {
        if (event->matches(QKeySequence::Copy)) {
            copy();
        } else if (event->matches(QKeySequence::SelectAll)) {
            selectAll();
        } else if (!moveByKey(*event)) {
            // A key the view has no use for goes to the base class, and the early return leaves
            // its accepted state as the base class set it.
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        event->accept();
    });
}

bool TextView::moveByKey(const QKeyEvent& event) {
    const std::optional<KeyMotion> found = KeyMotionFor(event);
    if (!found) {
        return false;
    }
    const std::size_t page = static_cast<std::size_t>(linesPerPage());
    // A page key scrolls the view by a page as well as moving the caret.
    if (found->motion == CaretMotion::PageUp) {
        verticalScrollBar()->setValue(
            ToInt(firstVisibleLine() - std::min(firstVisibleLine(), page)));
    } else if (found->motion == CaretMotion::PageDown) {
        verticalScrollBar()->setValue(ToInt(firstVisibleLine() + page));
    }
    const bool hadSelection = hasSelection();
    m_caret.move(found->motion, found->select, page);
    caretMoved(hadSelection);
    return true;
}

void TextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_selecting = true;
    guarded([this, event] {
        moveTo(positionAt(event->position().toPoint()),
               event->modifiers().testFlag(Qt::ShiftModifier));
    });
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
    // A drag counts only if its press began in this view and the text has not been replaced since;
    // documentChanged() clears the flag in that case.
    if (!m_selecting || !event->buttons().testFlag(Qt::LeftButton)) {
        return;
    }
    // A pointer beyond the edge gives a line or column out of sight, so the view follows it, and
    // goes on following it while the pointer stays out there.
    m_dragScroll.follow(event->position().toPoint(), viewport()->rect(), this);
    guarded([this] { moveTo(positionAt(m_dragScroll.point()), true); });
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_selecting) {
        m_selecting = false;
        m_dragScroll.stop();
        // Offered once the drag is over, not at every move along the way.
        guarded([this] { OfferSelection(*this); });
    }
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    guarded([this, event] {
        // The caret goes to the word's start without the anchor, then to its end with it, which
        // leaves the word selected. Where no word touches the point both ends are equal, and the
        // caret just moves there.
        const auto [from, to] = wordAt(positionAt(event->position().toPoint()));
        moveTo(from, false);
        moveTo(to, true);
    });
    // Lets a drag that follows extend the selection from the word's start, and lets the release
    // offer the word for pasting.
    m_selecting = true;
}

void TextView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // The action runs from the menu and not from one of the guarded event handlers, so it needs a
    // guard of its own.
    QAction* copyAction =
        menu.addAction(tr("&Copy"), this, [this] { guarded([this] { copy(); }); });
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    QAction* selectAllAction =
        menu.addAction(tr("Select &All"), this, [this] { guarded([this] { selectAll(); }); });
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    menu.exec(event->globalPos());
}

void TextView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartCaretBlink();
    viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    m_caretBlink.stop();
    // The caret is painted only with the focus, so this repaint removes it.
    viewport()->update();
}

void TextView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_caretBlink.timerId()) {
        m_caretShown = !m_caretShown;
        viewport()->update(cursorRect(m_caret.cursor()));
        return;
    }
    if (m_dragScroll.isTick(*event)) {
        // A pointer held still beyond the edge sends no mouse moves, so the tick repeats the last
        // point. As each move scrolls the view, the same point stands for a further line or column
        // at the next tick.
        guarded([this] { moveTo(positionAt(m_dragScroll.point()), true); });
        return;
    }
    QAbstractScrollArea::timerEvent(event);
}

// Replaced lines end a running drag, which would otherwise go on selecting in the new text from an
// anchor that was reset. The new generation number marks offsets taken earlier as stale. Added
// lines change neither, and the scroll position stays too.
void TextView::documentChanged(bool resetCursor) {
    if (resetCursor) {
        ++m_textGeneration;
        m_selecting = false;
        m_dragScroll.stop();
        m_caret.reset();
    } else {
        m_caret.clampToText();
    }
    updateScrollBars();
    if (resetCursor) {
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    }
    updateAccessibleDescription();
    viewport()->update();
}

void TextView::updateAccessibleDescription() {
    const QString description = AccessibleTextDescription(m_source->textSize());
    if (description != accessibleDescription()) {
        setAccessibleDescription(description);
    }
}

// Both bars are set together because the line count also affects the columns: going from 99 to 100
// lines widens the gutter by a digit and leaves less room for text.
void TextView::updateScrollBars() {
    SetScrollSteps(*verticalScrollBar(), m_source->lineCount(),
                   static_cast<std::size_t>(linesPerPage()));
    // One column more than the longest line, for the caret after its end.
    SetScrollSteps(*horizontalScrollBar(), m_source->longestLine() + 1,
                   static_cast<std::size_t>(columnsPerPage()));
}

void TextView::ensureCursorVisible() {
    const Position cursor = m_caret.cursor();
    ScrollIntoView(*verticalScrollBar(), cursor.line, static_cast<std::size_t>(linesPerPage()));
    ScrollIntoView(*horizontalScrollBar(), cursor.column,
                   static_cast<std::size_t>(columnsPerPage()));
}

void TextView::restartCaretBlink() {
    m_caretShown = true;
    const int flashTime = QApplication::cursorFlashTime();
    if (hasFocus() && flashTime > 0) {
        // The flash time covers a whole cycle of on and off, so 1000 ms means a change every 500.
        // At zero or below, the caret stays on without blinking.
        m_caretBlink.start(flashTime / 2, this);
    } else {
        m_caretBlink.stop();
    }
}

void TextView::moveTo(Position position, bool keepAnchor) {
    // Noted before the move, since the move may end the selection and the announcement needs to
    // know that there was one.
    const bool hadSelection = hasSelection();
    m_caret.moveTo(position, keepAnchor);
    caretMoved(hadSelection);
}

// Repaints the whole viewport because the selection may have changed on many lines. The
// announcement comes last, when the caret and the scroll position already agree.
void TextView::caretMoved(bool hadSelection) {
    ensureCursorVisible();
    restartCaretBlink();
    viewport()->update();
    AnnounceCaret(*this, hadSelection);
}

int TextView::gutterWidth() const {
    return m_metrics.gutterWidth(m_source->lineCount());
}

int TextView::textLeft() const {
    return gutterWidth() + kTextMargin;
}

int TextView::columnsPerPage() const {
    const double width = viewport()->width() - textLeft();
    // The width is negative when the viewport is narrower than the gutter. At least one column is
    // needed, as ScrollIntoView() with a page of 0 would scroll past the caret.
    return std::max(1, static_cast<int>(width / m_metrics.charWidth()));
}

} // namespace widgets
