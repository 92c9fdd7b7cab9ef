/*
 * Checks a text caret against small in-memory texts. Each test fills a line store, builds a caret
 * on it, and compares cursor and anchor as {line, column} pairs that count bytes from zero. Two
 * tables drive the parameterised tests, one for single key motions and one for word lookup, both
 * over the same four-line sample; the other tests follow sequences of calls. The caret reads its
 * store again on later calls, so the store is declared before the caret and outlives it.
 */
#include "util/line_store.h"
#include "widgets/text_caret.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <string>

namespace {

using Position = widgets::TextCaret::Position;
using widgets::CaretMotion;

// Four lines: words with a digit and '_', an empty line, a byte from 0xC0 up inside a word, and a
// short last line.
util::LineStore Lines(std::initializer_list<const char*> lines) {
    util::LineStore store;
    for (const char* line : lines) {
        store.appendLine(line);
    }
    return store;
}

util::LineStore Sample() {
    return Lines({"alpha beta_2  gamma", "", "x\xC9y, z", "end"});
}

// A motion without selection leaves the anchor on the cursor; one with selection leaves it at
// `from`.
struct MotionCase {
    const char* name;
    Position from;
    CaretMotion motion;
    bool select;
    Position cursor;
    Position anchor;
};

// GoogleTest finds this overload by the argument's type, so messages show the case's name instead
// of the raw bytes of the struct.
void PrintTo(const MotionCase& c, std::ostream* out) {
    *out << c.name;
}

class CaretMotionTest : public testing::TestWithParam<MotionCase> {};

TEST_P(CaretMotionTest, MovesTheCaretAsTheKeyDoes) {
    const util::LineStore lines = Sample();
    widgets::TextCaret caret(lines);
    const MotionCase& c = GetParam();
    // Without selection this puts cursor and anchor on the same place, so an anchor that differs
    // afterwards comes from the motion under test.
    caret.moveTo(c.from, false);
    // A page of 10 lines is longer than the sample, so page motions run into the first or last
    // line.
    caret.move(c.motion, c.select, 10);
    EXPECT_EQ(caret.cursor(), c.cursor);
    EXPECT_EQ(caret.anchor(), c.anchor);
}

constexpr bool Move = false;
constexpr bool Select = true;

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, CaretMotionTest,
    testing::Values(
        MotionCase{"LeftAtLineStartGoesToTheEndOfTheLineBefore",
                   {2, 0},
                   CaretMotion::Left,
                   Move,
                   {1, 0},
                   {1, 0}},
        MotionCase{"LeftAtTheStartStays", {0, 0}, CaretMotion::Left, Move, {0, 0}, {0, 0}},
        MotionCase{
            "RightAtLineEndGoesToTheNextLine", {0, 19}, CaretMotion::Right, Move, {1, 0}, {1, 0}},
        MotionCase{"RightAtTheEndStays", {3, 3}, CaretMotion::Right, Move, {3, 3}, {3, 3}},
        MotionCase{"ShiftRightSelectsOneByte", {0, 0}, CaretMotion::Right, Select, {0, 1}, {0, 0}},
        MotionCase{"UpOnTheFirstLineStays", {0, 4}, CaretMotion::Up, Move, {0, 4}, {0, 4}},
        MotionCase{
            "DownToAShorterLineEndsAtItsEnd", {0, 10}, CaretMotion::Down, Move, {1, 0}, {1, 0}},
        MotionCase{
            "PageDownStopsOnTheLastLine", {0, 2}, CaretMotion::PageDown, Move, {3, 2}, {3, 2}},
        MotionCase{"ShiftPageUpSelectsToTheFirstLine",
                   {3, 1},
                   CaretMotion::PageUp,
                   Select,
                   {0, 1},
                   {3, 1}},
        MotionCase{"Home", {0, 3}, CaretMotion::LineStart, Move, {0, 0}, {0, 0}},
        MotionCase{"End", {0, 3}, CaretMotion::LineEnd, Move, {0, 19}, {0, 19}},
        MotionCase{"CtrlHome", {2, 3}, CaretMotion::DocumentStart, Move, {0, 0}, {0, 0}},
        MotionCase{"ShiftCtrlEnd", {2, 3}, CaretMotion::DocumentEnd, Select, {3, 3}, {2, 3}},
        MotionCase{
            "WordRightSkipsTheWordAndTheGap", {0, 0}, CaretMotion::WordRight, Move, {0, 6}, {0, 6}},
        MotionCase{"WordRightFromAGapGoesToTheNextWord",
                   {0, 12},
                   CaretMotion::WordRight,
                   Move,
                   {0, 14},
                   {0, 14}},
        MotionCase{"WordRightAtLineEndGoesToTheNextLine",
                   {0, 19},
                   CaretMotion::WordRight,
                   Move,
                   {1, 0},
                   {1, 0}},
        MotionCase{"WordRightAtTheEndStays", {3, 3}, CaretMotion::WordRight, Move, {3, 3}, {3, 3}},
        MotionCase{"WordLeftFromAWordsEndGoesToItsStart",
                   {0, 12},
                   CaretMotion::WordLeft,
                   Move,
                   {0, 6},
                   {0, 6}},
        MotionCase{"WordLeftAtLineStartGoesToTheEndOfTheLineBefore",
                   {2, 0},
                   CaretMotion::WordLeft,
                   Move,
                   {1, 0},
                   {1, 0}},
        MotionCase{"WordLeftTakesAHighByteAsPartOfTheWord",
                   {2, 3},
                   CaretMotion::WordLeft,
                   Move,
                   {2, 0},
                   {2, 0}}),
    [](const testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.name); });

// Up and down keep the column last chosen, through lines too short for it.
TEST(TextCaret, UpAndDownKeepTheColumnLastChosen) {
    const util::LineStore lines = Sample();
    widgets::TextCaret caret(lines);
    caret.moveTo({0, 10}, false);
    // The lines hold 0, 6 and 3 bytes, so column 10 is cut to each of these in turn without being
    // forgotten.
    const Position expected[] = {{1, 0}, {2, 6}, {3, 3}};
    for (const Position& at : expected) {
        caret.move(CaretMotion::Down, false, 10);
        EXPECT_EQ(caret.cursor(), at);
    }
    caret.move(CaretMotion::PageUp, false, 10);
    EXPECT_EQ(caret.cursor(), (Position{0, 10}));
    caret.move(CaretMotion::Left, false, 10);
    caret.move(CaretMotion::Down, false, 10);
    caret.move(CaretMotion::Down, false, 10);
    EXPECT_EQ(caret.cursor(), (Position{2, 6})) << "a sideways motion chooses a new column";
    caret.move(CaretMotion::Up, false, 10);
    caret.move(CaretMotion::Up, false, 10);
    EXPECT_EQ(caret.cursor(), (Position{0, 9}));
}

// `first` and `second` bound the word as a half-open range: "beta_2" in columns 6-11 gives {0, 6}
// and {0, 12}. Equal ends mean that no word touches the position.
struct WordCase {
    const char* name;
    Position at;
    Position first;
    Position second;
};

void PrintTo(const WordCase& c, std::ostream* out) {
    *out << c.name;
}

class WordAtTest : public testing::TestWithParam<WordCase> {};

TEST_P(WordAtTest, FindsTheWordThatTouchesThePosition) {
    const util::LineStore lines = Sample();
    const widgets::TextCaret caret(lines);
    const auto [first, second] = caret.wordAt(GetParam().at);
    EXPECT_EQ(first, GetParam().first);
    EXPECT_EQ(second, GetParam().second);
}

// Column 5 is the blank after "alpha" and still finds that word, while column 13 has a blank on
// both sides. Column 99 is cut to 19, which touches the end of "gamma".
INSTANTIATE_TEST_SUITE_P(
    Positions, WordAtTest,
    testing::Values(WordCase{"InsideAWordWithDigitAndUnderscore", {0, 8}, {0, 6}, {0, 12}},
                    WordCase{"JustAfterAWord", {0, 5}, {0, 0}, {0, 5}},
                    WordCase{"BetweenTwoBlanks", {0, 13}, {0, 13}, {0, 13}},
                    WordCase{"BeyondTheLineEndIsClamped", {0, 99}, {0, 14}, {0, 19}},
                    WordCase{"WithAHighByte", {2, 1}, {2, 0}, {2, 3}},
                    WordCase{"OnAnEmptyLine", {1, 0}, {1, 0}, {1, 0}},
                    WordCase{"BeyondTheLastLineIsClamped", {9, 0}, {3, 0}, {3, 3}}),
    [](const testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

TEST(TextCaret, SelectAllTakesTheWholeTextJoinedByCrLf) {
    const util::LineStore lines = Lines({"ab", "", "cd"});
    widgets::TextCaret caret(lines);
    EXPECT_FALSE(caret.hasSelection());
    caret.selectAll();
    EXPECT_EQ(caret.anchor(), (Position{0, 0}));
    EXPECT_EQ(caret.cursor(), (Position{2, 2}));
    // 2 + 2 + 0 + 2 + 2 bytes make 8: the empty line adds only its line break, and none follows
    // the last line.
    EXPECT_EQ(caret.selectedText(), "ab\r\n\r\ncd");
    EXPECT_EQ(caret.selectedSize(), 8u);
}

TEST(TextCaret, ABackwardSelectionReadsForward) {
    const util::LineStore lines = Lines({"ab", "cd"});
    widgets::TextCaret caret(lines);
    // The anchor now lies after the cursor, so the start and end of the selection have to be put
    // in order by position.
    caret.moveTo({1, 1}, false);
    caret.moveTo({0, 1}, true);
    EXPECT_EQ(caret.selectionStart(), (Position{0, 1}));
    EXPECT_EQ(caret.selectionEnd(), (Position{1, 1}));
    EXPECT_EQ(caret.selectedText(), "b\r\nc");
}

TEST(TextCaret, PositionsStayInsideAChangedOrEmptyText) {
    util::LineStore lines = Lines({"abcdef", "ghi"});
    widgets::TextCaret caret(lines);
    caret.moveTo({7, 7}, false);
    EXPECT_EQ(caret.cursor(), (Position{1, 3})) << "a move is clamped";
    // The anchor stays at {1, 3}. Once the text is the single line "ab", the anchor has lost both
    // its line and its column, the cursor only its column.
    caret.moveTo({0, 5}, true);
    lines.setText("ab");
    caret.clampToText();
    EXPECT_EQ(caret.cursor(), (Position{0, 2}));
    EXPECT_EQ(caret.anchor(), (Position{0, 2}));

    const util::LineStore none;
    caret.setSource(none);
    EXPECT_EQ(caret.cursor(), (Position{0, 0}));
    // Without any line there is no length to ask for, so these forward motions must stop before
    // reading one. Selecting while moving would also reveal a cursor that had left the anchor.
    for (const CaretMotion motion : {CaretMotion::Right, CaretMotion::Down, CaretMotion::WordRight,
                                     CaretMotion::DocumentEnd, CaretMotion::PageDown}) {
        caret.move(motion, true, 10);
        EXPECT_EQ(caret.cursor(), (Position{0, 0}));
    }
    EXPECT_FALSE(caret.hasSelection());
    EXPECT_EQ(caret.selectedText(), "");
}

} // namespace
