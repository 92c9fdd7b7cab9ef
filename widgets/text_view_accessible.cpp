/*
 * Lets assistive tools read and steer a TextView by translating between their integer offsets and
 * the view's line and column positions. Incoming offsets go through checked() and then on to the
 * view's positionOf() or to unitAt(). The before, at and after queries pick a unit with unitAt()
 * and hand it to answer(), which fetches the text and reports its range. The class adds no fields:
 * caret, selection and text are read from the view on each call. Work on offsets and text runs
 * inside Safely().
 */
#include "widgets/text_view_accessible.h"

#include "widgets/qt_conversions.h"
#include "widgets/text_view.h"

#include <algorithm>

namespace widgets {

namespace {

// Sentences and paragraphs are treated as lines, so all three types share one path in unitAt() and
// the CR LF step in textAfterOffset().
bool IsLineLike(QAccessible::TextBoundaryType type) {
    return type == QAccessible::LineBoundary || type == QAccessible::SentenceBoundary ||
           type == QAccessible::ParagraphBoundary;
}

// Answers a question of an assistive tool, which Qt's accessibility bridge asks from its event
// handling: a failure (for want of memory, say) gives `fallback` instead of ending the program.
template <typename Result, typename Answer>
Result Safely(Result fallback, Answer&& answer) noexcept {
    // Result is deduced from the fallback, and the answer is converted to it. Failures must derive
    // from std::exception: any other exception would leave a noexcept function and end the
    // program.
    try {
        return answer();
    } catch (const std::exception&) {
        return fallback;
    }
}

template <typename Action> void Safely(Action&& action) noexcept {
    try {
        action();
    } catch (const std::exception&) {
    }
}

// The longest text one answer gives, as for a copy.
constexpr std::size_t MaxAnswerBytes = TextView::MaxCopyBytes;

} // namespace

TextViewAccessible::TextViewAccessible(TextView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

QAccessibleInterface* TextViewAccessible::create(const QString& className, QObject* object) {
    if (object != nullptr && object->isWidgetType() &&
        className == QLatin1String(TextView::staticMetaObject.className())) {
        // The matching class name is what makes this downcast valid. Qt's accessibility cache
        // takes ownership of the new interface.
        return new TextViewAccessible(static_cast<TextView*>(object));
    }
    return nullptr;
}

template <typename Answer>
QString TextViewAccessible::safeAnswer(int* startOffset, int* endOffset, Answer&& work) const {
    *startOffset = 0;
    *endOffset = 0;
    // The offsets are zeroed before the work runs, so a failure leaves an empty text with the
    // range 0 to 0.
    return Safely(QString(), work);
}

void* TextViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        // The caller gets a bare void pointer, so it must already point at the text interface's
        // subobject; with two base classes that address can differ from this.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextViewAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // The constructor gives the role EditableText; this flag tells tools that the text cannot be
    // changed.
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void TextViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    if (selectionIndex == 0 && view()->hasSelection()) {
        Safely([&] {
            // By value: std::minmax of temporaries would hand back references to them.
            const TextView::Position from =
                std::min(view()->anchorPosition(), view()->cursorPosition());
            // The caret may stand before the anchor after a backward selection, so the two are
            // sorted to report start before end.
            const TextView::Position to =
                std::max(view()->anchorPosition(), view()->cursorPosition());
            *startOffset = ToInt(view()->offsetOf(from));
            *endOffset = ToInt(view()->offsetOf(to));
        });
    }
}

int TextViewAccessible::selectionCount() const {
    return view()->hasSelection() ? 1 : 0;
}

void TextViewAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TextViewAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        // Setting the caret where it already is, without keepAnchor, brings the anchor to it and
        // so drops the selection.
        Safely([this] { view()->setCursorPosition(view()->cursorPosition()); });
    }
}

void TextViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        Safely([&] {
            // The order matters: the first call places caret and anchor at the start, the second
            // moves only the caret. With a start of 9 and an end of 4 the anchor is at 9 and the
            // caret at 4.
            view()->setCursorPosition(view()->positionOf(checked(startOffset)));
            view()->setCursorPosition(view()->positionOf(checked(endOffset)), true);
        });
    }
}

int TextViewAccessible::cursorPosition() const {
    return Safely(0, [this] { return ToInt(view()->offsetOf(view()->cursorPosition())); });
}

void TextViewAccessible::setCursorPosition(int position) {
    Safely([&] { view()->setCursorPosition(view()->positionOf(checked(position))); });
}

QString TextViewAccessible::text(int startOffset, int endOffset) const {
    return Safely(QString(), [&] {
        const std::size_t from = checked(startOffset);
        // An end before the start is raised to the start and gives an empty text; a distant end is
        // cut to MaxAnswerBytes after the start.
        const std::size_t to = std::clamp(checked(endOffset), from, from + MaxAnswerBytes);
        return Latin1Text(view()->source().textBetween(std::uint64_t{from}, std::uint64_t{to}));
    });
}

QString TextViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    return safeAnswer(startOffset, endOffset, [&] {
        const Range unit = unitAt(checked(offset), boundaryType);
        // Nothing precedes the first unit, so the answer is empty at offset 0. This also keeps the
        // subtraction below from wrapping.
        if (unit.begin == 0) {
            return answer({}, startOffset, endOffset);
        }
        return answer(unitAt(unit.begin - 1, boundaryType), startOffset, endOffset);
    });
}

QString TextViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    return safeAnswer(startOffset, endOffset, [&] {
        const Range unit = unitAt(checked(offset), boundaryType);
        // Lines are followed by their CR LF, which belongs to no line.
        const std::size_t next =
            IsLineLike(boundaryType) && unit.end < size() ? unit.end + 2 : unit.end;
        if (next >= size()) {
            return answer({size(), size()}, startOffset, endOffset);
        }
        return answer(unitAt(next, boundaryType), startOffset, endOffset);
    });
}

QString TextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return safeAnswer(startOffset, endOffset, [&] {
        return answer(unitAt(checked(offset), boundaryType), startOffset, endOffset);
    });
}

int TextViewAccessible::characterCount() const {
    return Safely(0, [this] { return ToInt(size()); });
}

QRect TextViewAccessible::characterRect(int offset) const {
    return Safely(QRect(), [&] {
        const TextView::Position at = view()->positionOf(checked(offset));
        const QRect caret = view()->cursorRect(at);
        // The width is the distance to the caret one column further on; the rectangle is kept at
        // least one pixel wide.
        const int width = view()->cursorRect({at.line, at.column + 1}).left() - caret.left();
        return QRect(view()->viewport()->mapToGlobal(caret.topLeft()),
                     QSize(std::max(1, width), caret.height()));
    });
}

int TextViewAccessible::offsetAtPoint(const QPoint& point) const {
    return Safely(-1, [&] {
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        // positionAt() gives the nearest position even for a point outside, so such points are
        // turned away first with -1.
        if (!view()->viewport()->rect().contains(local)) {
            return -1;
        }
        return ToInt(view()->offsetOf(view()->positionAt(local)));
    });
}

void TextViewAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
    // Scrolling is a side effect of moving the caret, so a selection is dropped too. Only the
    // start index counts.
    Safely([&] { view()->setCursorPosition(view()->positionOf(checked(startIndex))); });
}

QString TextViewAccessible::attributes(int /*offset*/, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

TextView* TextViewAccessible::view() const {
    return static_cast<TextView*>(widget());
}

std::size_t TextViewAccessible::size() const {
    return static_cast<std::size_t>(view()->source().textSize());
}

std::size_t TextViewAccessible::checked(int offset) const {
    // Negative offsets become 0 before the cast, which would otherwise turn them into huge values.
    // The result may equal size(), the position after the last byte.
    return std::min(static_cast<std::size_t>(std::max(offset, 0)), size());
}

TextViewAccessible::Range TextViewAccessible::unitAt(std::size_t offset,
                                                     QAccessible::TextBoundaryType type) const {
    const util::LineSource& lines = view()->source();
    const std::size_t end = size();
    if (type == QAccessible::NoBoundary) {
        return {0, end};
    }
    if (IsLineLike(type)) {
        if (lines.lineCount() == 0) {
            return {};
        }
        const std::size_t line = lines.lineAt(offset);
        const auto begin = static_cast<std::size_t>(lines.lineStart(line));
        return {begin, begin + lines.lineLength(line)};
    }
    // At the end of the text this range is empty, as both ends equal size().
    const Range single{offset, std::min(offset + 1, end)};
    if (type == QAccessible::WordBoundary && offset < end) {
        const auto [from, to] = view()->wordAt(view()->positionOf(offset));
        // wordAt() also finds a word that merely touches the position. In "ab cd" offset 2 touches
        // "ab", which is 0 to 2, but the byte there is the blank, so the single range 2 to 3 is
        // returned.
        if (from != to && view()->offsetOf(from) <= offset && offset < view()->offsetOf(to)) {
            return {view()->offsetOf(from), view()->offsetOf(to)};
        }
    }
    return single;
}

QString TextViewAccessible::answer(Range range, int* startOffset, int* endOffset) const {
    // A unit larger than an answer may hold (the whole document, say) is given from its start.
    range.end = std::min(range.end, range.begin + MaxAnswerBytes);
    // The text is fetched before the offsets are written, so a failed read leaves the zeros set by
    // safeAnswer().
    QString text = Latin1Text(
        view()->source().textBetween(std::uint64_t{range.begin}, std::uint64_t{range.end}));
    *startOffset = ToInt(range.begin);
    *endOffset = ToInt(range.end);
    return text;
}

} // namespace widgets
