#pragma once

#include "util/line_source.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace widgets {

// How a key moves the caret.
enum class CaretMotion {
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    LineStart,
    LineEnd,
    DocumentStart,
    DocumentEnd,
    WordLeft,
    WordRight
};

// The caret and the selection of a read-only text given as lines: where they are, how the keys'
// motions and word selection move them, and what is selected. Positions stay inside the text; an
// up or down motion keeps the column the caret last chose by any other motion. A word is a run of
// letters, digits, '_' and bytes from 0xC0 up. The source must outlive the caret or be replaced.
class TextCaret {
public:
    using Position = util::LinePosition;

    explicit TextCaret(const util::LineSource& source) : m_source(&source) {}

    // Follows `source` from its start.
    void setSource(const util::LineSource& source);
    // The caret and the selection at the start of the text.
    void reset();
    // Keeps the caret and the anchor inside a text that has changed.
    void clampToText();

    Position cursor() const { return m_cursor; }
    // Where the selection starts; the caret's position when nothing is selected.
    Position anchor() const { return m_anchor; }
    bool hasSelection() const { return m_anchor != m_cursor; }
    Position selectionStart() const { return std::min(m_anchor, m_cursor); }
    Position selectionEnd() const { return std::max(m_anchor, m_cursor); }
    // The selected text, lines joined by CR LF, and its size in bytes.
    std::string selectedText() const;
    std::uint64_t selectedSize() const;

    // Moves the caret to `position`, clamped to the text; with `keepAnchor` the selection then
    // reaches from the anchor to the caret. Unless `keepPreferredColumn`, the caret's column
    // becomes the one up and down keep.
    void moveTo(Position position, bool keepAnchor, bool keepPreferredColumn = false);
    // Moves the caret as a key does, `page` lines a page; with `select` the selection follows.
    void move(CaretMotion motion, bool select, std::size_t page);
    void selectAll();

    // The word that touches `position`, as [first, second); empty when neither neighbour is a
    // word byte.
    std::pair<Position, Position> wordAt(Position position) const;
    Position lastPosition() const;

private:
    Position target(CaretMotion motion, std::size_t page) const;
    std::size_t lineLength(std::size_t line) const;
    Position nextWord(Position from) const;
    Position previousWord(Position from) const;

    const util::LineSource* m_source;
    Position m_cursor;
    Position m_anchor;
    std::size_t m_preferredColumn = 0;
};

} // namespace widgets
