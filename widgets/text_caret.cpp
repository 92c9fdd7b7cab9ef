/*
 * Works out where a caret and its anchor go in a text read through a line source, and what lies
 * between them. A motion first becomes a target position, which may lie outside the text; moveTo()
 * then clamps it and settles the anchor and the preferred column. Columns and sizes count bytes,
 * and the text itself stays in the source. When the source changes, reset() or clampToText() must
 * run before the positions are used again.
 */
#include "widgets/text_caret.h"

#include <algorithm>

namespace widgets {

namespace {

// The cast matters where char is signed: a byte such as 0xE9 would be negative there and fail the
// test against 0xC0.
bool IsWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' ||
           u >= 0xC0;
}

bool IsVertical(CaretMotion motion) {
    return motion == CaretMotion::Up || motion == CaretMotion::Down ||
           motion == CaretMotion::PageUp || motion == CaretMotion::PageDown;
}

} // namespace

void TextCaret::setSource(const util::LineSource& source) {
    m_source = &source;
    reset();
}

void TextCaret::reset() {
    m_cursor = {};
    m_anchor = {};
    m_preferredColumn = 0;
}

void TextCaret::clampToText() {
    m_cursor = m_source->clamped(m_cursor);
    m_anchor = m_source->clamped(m_anchor);
}

std::string TextCaret::selectedText() const {
    return m_source->textBetween(selectionStart(), selectionEnd());
}

// Subtracts two offsets instead of building the text, so a huge selection can be measured before
// anyone copies it.
std::uint64_t TextCaret::selectedSize() const {
    return m_source->offsetOf(selectionEnd()) - m_source->offsetOf(selectionStart());
}

// The anchor and the preferred column are taken from the clamped position, not from the one asked
// for, so neither can point outside the text.
void TextCaret::moveTo(Position position, bool keepAnchor, bool keepPreferredColumn) {
    m_cursor = m_source->clamped(position);
    if (!keepAnchor) {
        m_anchor = m_cursor;
    }
    if (!keepPreferredColumn) {
        m_preferredColumn = m_cursor.column;
    }
}

// Only vertical motions keep the preferred column. From column 40, Down onto a line of 10 bytes
// puts the caret at 10, and a further Down onto a longer line brings it back to 40.
void TextCaret::move(CaretMotion motion, bool select, std::size_t page) {
    moveTo(target(motion, page), select, IsVertical(motion));
}

void TextCaret::selectAll() {
    m_anchor = {};
    m_cursor = lastPosition();
}

TextCaret::Position TextCaret::target(CaretMotion motion, std::size_t page) const {
    const std::size_t lastLine = lastPosition().line;
    Position target = m_cursor;
    switch (motion) {
    case CaretMotion::Left:
        if (target.column > 0) {
            --target.column;
        } else if (target.line > 0) {
            --target.line;
            target.column = lineLength(target.line);
        }
        break;
    case CaretMotion::Right:
        if (target.column < lineLength(target.line)) {
            ++target.column;
        } else if (target.line < lastLine) {
            ++target.line;
            target.column = 0;
        }
        break;
    case CaretMotion::Up:
        // Subtracting at most the line number keeps the unsigned value from wrapping on the first
        // line; PageUp does the same with a page.
        target.line -= std::min<std::size_t>(target.line, 1);
        break;
    case CaretMotion::Down:
        target.line = std::min(target.line + 1, lastLine);
        break;
    case CaretMotion::PageUp:
        target.line -= std::min(target.line, page);
        break;
    case CaretMotion::PageDown:
        target.line = std::min(target.line + page, lastLine);
        break;
    case CaretMotion::LineStart:
        target.column = 0;
        break;
    case CaretMotion::LineEnd:
        target.column = lineLength(target.line);
        break;
    case CaretMotion::DocumentStart:
        target = {};
        break;
    case CaretMotion::DocumentEnd:
        target = lastPosition();
        break;
    case CaretMotion::WordLeft:
        target = previousWord(target);
        break;
    case CaretMotion::WordRight:
        target = nextWord(target);
        break;
    }
    // The column may exceed the new line's length here; moveTo() clamps it while the preferred
    // column stays as it was.
    if (IsVertical(motion)) {
        target.column = m_preferredColumn;
    }
    return target;
}

// A line past the end counts as empty, so a text without lines needs no special case in the
// motions.
std::size_t TextCaret::lineLength(std::size_t line) const {
    return line < m_source->lineCount() ? m_source->lineLength(line) : 0;
}

TextCaret::Position TextCaret::lastPosition() const {
    const std::size_t count = m_source->lineCount();
    if (count == 0) {
        return {};
    }
    return {count - 1, lineLength(count - 1)};
}

// Grows both ways from the position, so a caret just behind a word still finds it: in "ab cd",
// column 2 gives columns 0 to 2.
std::pair<TextCaret::Position, TextCaret::Position> TextCaret::wordAt(Position position) const {
    const Position at = m_source->clamped(position);
    const std::string_view text = at.line < m_source->lineCount() ? m_source->line(at.line) : "";
    std::size_t from = at.column;
    std::size_t to = at.column;
    while (from > 0 && IsWordByte(text[from - 1])) {
        --from;
    }
    while (to < text.size() && IsWordByte(text[to])) {
        ++to;
    }
    return {{at.line, from}, {at.line, to}};
}

// Skips the rest of the current word, then the gap behind it: in "ab, cd", column 0 leads to 4. It
// stops at the line's end, and only from there goes on to the next line.
TextCaret::Position TextCaret::nextWord(Position from) const {
    const std::size_t length = lineLength(from.line);
    if (from.column >= length) {
        return from.line < lastPosition().line ? Position{from.line + 1, 0} : from;
    }
    const std::string_view text = m_source->line(from.line);
    std::size_t column = from.column;
    while (column < length && IsWordByte(text[column])) {
        ++column;
    }
    while (column < length && !IsWordByte(text[column])) {
        ++column;
    }
    return {from.line, column};
}

// Mirrors nextWord() in the other order, gap first and then word, so it lands on a word's first
// byte: in "ab, cd", column 4 leads to 0. From column 0 it goes to the end of the line before.
TextCaret::Position TextCaret::previousWord(Position from) const {
    if (from.column == 0) {
        return from.line > 0 ? Position{from.line - 1, lineLength(from.line - 1)} : from;
    }
    const std::string_view text = m_source->line(from.line);
    std::size_t column = from.column;
    while (column > 0 && !IsWordByte(text[column - 1])) {
        --column;
    }
    while (column > 0 && IsWordByte(text[column - 1])) {
        --column;
    }
    return {from.line, column};
}

} // namespace widgets
