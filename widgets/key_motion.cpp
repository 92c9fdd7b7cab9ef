/*
 * Turns a key press into a caret motion by trying the event against a table of Qt's standard key
 * sequences. Qt knows which keys each sequence has on the running platform, so no key codes appear
 * here, and a new motion needs just new rows in the table.
 */
#include "widgets/key_motion.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <algorithm>
#include <iterator>

namespace widgets {

namespace {

struct KeyBinding {
    QKeySequence::StandardKey key;
    KeyMotion motion;
};

// Each motion has two rows, one that moves the caret and one that also extends the selection.
// Where Shift+Left is the platform's key for SelectPreviousChar, it gives {Left, true}, and plain
// Left gives {Left, false}. The search takes the first match, so row order decides if two
// sequences share a key.
constexpr KeyBinding kKeyBindings[] = {
    {QKeySequence::MoveToPreviousChar, {CaretMotion::Left, false}},
    {QKeySequence::SelectPreviousChar, {CaretMotion::Left, true}},
    {QKeySequence::MoveToNextChar, {CaretMotion::Right, false}},
    {QKeySequence::SelectNextChar, {CaretMotion::Right, true}},
    {QKeySequence::MoveToPreviousLine, {CaretMotion::Up, false}},
    {QKeySequence::SelectPreviousLine, {CaretMotion::Up, true}},
    {QKeySequence::MoveToNextLine, {CaretMotion::Down, false}},
    {QKeySequence::SelectNextLine, {CaretMotion::Down, true}},
    {QKeySequence::MoveToPreviousPage, {CaretMotion::PageUp, false}},
    {QKeySequence::SelectPreviousPage, {CaretMotion::PageUp, true}},
    {QKeySequence::MoveToNextPage, {CaretMotion::PageDown, false}},
    {QKeySequence::SelectNextPage, {CaretMotion::PageDown, true}},
    {QKeySequence::MoveToStartOfLine, {CaretMotion::LineStart, false}},
    {QKeySequence::SelectStartOfLine, {CaretMotion::LineStart, true}},
    {QKeySequence::MoveToEndOfLine, {CaretMotion::LineEnd, false}},
    {QKeySequence::SelectEndOfLine, {CaretMotion::LineEnd, true}},
    {QKeySequence::MoveToStartOfDocument, {CaretMotion::DocumentStart, false}},
    {QKeySequence::SelectStartOfDocument, {CaretMotion::DocumentStart, true}},
    {QKeySequence::MoveToEndOfDocument, {CaretMotion::DocumentEnd, false}},
    {QKeySequence::SelectEndOfDocument, {CaretMotion::DocumentEnd, true}},
    {QKeySequence::MoveToPreviousWord, {CaretMotion::WordLeft, false}},
    {QKeySequence::SelectPreviousWord, {CaretMotion::WordLeft, true}},
    {QKeySequence::MoveToNextWord, {CaretMotion::WordRight, false}},
    {QKeySequence::SelectNextWord, {CaretMotion::WordRight, true}},
};

} // namespace

// Reads the event without accepting or ignoring it, which stays with the caller. A key outside the
// table, such as a plain letter, gives nullopt.
std::optional<KeyMotion> KeyMotionFor(const QKeyEvent& event) {
    const auto found = std::find_if(std::begin(kKeyBindings), std::end(kKeyBindings),
                                    [&](const KeyBinding& k) { return event.matches(k.key); });
    if (found == std::end(kKeyBindings)) {
        return std::nullopt;
    }
    return found->motion;
}

} // namespace widgets
