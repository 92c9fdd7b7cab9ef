/*
 * Drives a real text view with keys, mouse, wheel, menu and accessibility calls, and checks caret,
 * selection, scrolling, clipboard and painted pixels. The fixture owns a line store and a view
 * that follows its changes. Sources that make lines on demand take the place of documents of
 * gigabytes or of lines that fail. These live in a test's own scope, while the view lives in the
 * fixture, so such a test hands the view back to the fixture's store before it ends. Pixel checks
 * grab the viewport and look inside rectangles taken from caret positions.
 */
#include "widgets/text_view.h"

#include "util/line_store.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace {

using widgets::TextView;
using Position = TextView::Position;

// The lines are 7, 2, 0 and 16 bytes long and start at offsets 0, 9, 13 and 15, since each CR LF
// counts as two bytes; the whole text has 31. The expected positions and offsets below rest on
// these numbers.
const std::string kDocument = "abc def\r\n"
                              "xy\r\n"
                              "\r\n"
                              "longer line here";

class TextViewTest : public testing::Test {
protected:
    TextViewTest() {
        m_view.setSource(m_lines);
        m_view.resize(420, 240);
        m_view.show();
    }

    void keys(const std::vector<QKeyCombination>& combinations) {
        for (const QKeyCombination combination : combinations) {
            QTest::keyClick(&m_view, combination.key(), combination.keyboardModifiers());
        }
    }

    // The rectangle is in viewport coordinates, so mouse events at this point must go to the
    // viewport and not to the view around it. The position must be scrolled into sight first.
    QPoint pointAt(Position position) const { return m_view.cursorRect(position).center(); }

    QString clipboardText() const { return QGuiApplication::clipboard()->text(); }

    // Declared before the view, so it is destroyed after it and the view never outlives the source
    // it shows.
    util::LineStore m_lines;
    TextView m_view;
};

TEST_F(TextViewTest, StartsEmptyAndNamedForAssistiveTechnology) {
    EXPECT_EQ(m_lines.lineCount(), 0u);
    EXPECT_EQ(m_lines.text(), "");
    EXPECT_FALSE(m_view.accessibleName().isEmpty());
    // Each of these keys would need a last line or a line length, and the source has neither, so
    // the caret must stay at the start and select nothing.
    keys({Qt::Key_Down, Qt::Key_Right, Qt::ControlModifier | Qt::Key_End,
          Qt::ShiftModifier | Qt::Key_PageDown, Qt::ControlModifier | Qt::Key_A});
    EXPECT_EQ(m_view.cursorPosition(), Position{});
    EXPECT_FALSE(m_view.hasSelection());
}

// Appending and replacing have to reach the view as different changes: the first leaves the caret
// alone, the second puts it back to the start. The last part checks that a source the view no
// longer shows has no such effect.
TEST_F(TextViewTest, FollowsTheChangesOfItsSource) {
    m_lines.setText(kDocument);
    m_view.setCursorPosition({3, 4});
    m_lines.appendLine("more");
    EXPECT_EQ(m_view.cursorPosition(), (Position{3, 4})) << "added lines keep the caret";
    m_view.setCursorPosition({4, 2});
    EXPECT_EQ(m_view.cursorPosition(), (Position{4, 2}));
    m_lines.setText("new");
    EXPECT_EQ(m_view.cursorPosition(), Position{}) << "replaced lines reset it";

    util::LineStore other;
    other.setText("first\r\nsecond");
    m_view.setSource(other);
    m_view.setCursorPosition({1, 3});
    // Had the view still listened to its old source, this replacement would have reset the caret
    // from {1, 3} to the start.
    m_lines.setText("no longer shown");
    EXPECT_EQ(m_view.cursorPosition(), (Position{1, 3}));
    // `other` is destroyed at the end of this body, before the fixture's view, so the view must
    // let go of it here.
    m_view.setSource(m_lines);
}

// Many lines made on demand, as a converted map gives them: "line <i>" padded to 40 bytes.
class ManyLines : public util::LineSource {
public:
    static constexpr std::size_t Length = 40;
    explicit ManyLines(std::size_t count) : m_count(count) {}

    std::size_t lineCount() const override { return m_count; }
    // The returned view points into m_line, which the next call overwrites. A caller that needs
    // two lines at once has to copy the first.
    std::string_view line(std::size_t index) const override {
        m_line = "line " + std::to_string(index);
        m_line.resize(Length, '.');
        return m_line;
    }
    std::size_t longestLine() const override { return Length; }
    std::uint64_t lineStart(std::size_t index) const override { return index * (Length + 2); }
    std::size_t lineAt(std::uint64_t offset) const override {
        return std::min<std::size_t>(offset / (Length + 2), m_count - 1);
    }

private:
    std::size_t m_count;
    // Mutable because line() is const and yet builds its answer here.
    mutable std::string m_line;
};

// Fifty million lines make it costly to walk the source, so jumping to the end, painting and
// selecting everything have to work from counts and offsets.
TEST_F(TextViewTest, AsksAHugeSourceOnlyForWhatItNeeds) {
    ManyLines lines(50'000'000); // 2.1 GB of text
    m_view.setSource(lines);
    keys({Qt::ControlModifier | Qt::Key_End});
    EXPECT_EQ(m_view.cursorPosition(), (Position{49'999'999, ManyLines::Length}));
    // The first visible line and a full page add up to the line count, so the last line sits on
    // the last full row with no empty rows below it.
    EXPECT_EQ(m_view.firstVisibleLine() + static_cast<std::size_t>(m_view.linesPerPage()),
              50'000'000u);
    const QImage shown = m_view.grab().toImage();
    EXPECT_FALSE(shown.isNull());

    // Copying everything is refused with a signal; the clipboard keeps what it held.
    QGuiApplication::clipboard()->setText("kept");
    std::vector<std::uint64_t> refused;
    QObject::connect(&m_view, &TextView::copyRefused,
                     [&refused](std::uint64_t bytes) { refused.push_back(bytes); });
    keys({Qt::ControlModifier | Qt::Key_A, Qt::ControlModifier | Qt::Key_C});
    // One entry proves that the signal came once for the one copy, and its value is the full size
    // that was asked for, not the limit.
    EXPECT_EQ(refused, std::vector<std::uint64_t>{lines.textSize()});
    EXPECT_EQ(clipboardText(), "kept");

    // A selection within the limit is copied, across lines, with CR LF between them.
    m_view.setCursorPosition({1000, 5});
    m_view.setCursorPosition({1001, 6}, true);
    keys({Qt::ControlModifier | Qt::Key_C});
    EXPECT_EQ(clipboardText(),
              QString::fromStdString(std::string(lines.line(1000)).substr(5) + "\r\nline 1"));
    m_view.setSource(m_lines);
}

struct MoveCase {
    const char* name;
    std::vector<QKeyCombination> keys;
    Position expected;
};

void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second testing::Test base.
class KeyboardMovement : public TextViewTest, public testing::WithParamInterface<MoveCase> {};

// The caret begins at {0, 0} after setText, so each case lists every key needed to reach its
// starting place.
TEST_P(KeyboardMovement, MovesTheCaret) {
    m_lines.setText(kDocument);
    keys(GetParam().keys);
    const Position at = m_view.cursorPosition();
    EXPECT_EQ(at, GetParam().expected) << "at line " << at.line << ", column " << at.column;
    EXPECT_FALSE(m_view.hasSelection());
}

constexpr auto Ctrl = Qt::ControlModifier;

INSTANTIATE_TEST_SUITE_P(
    TextView, KeyboardMovement,
    testing::Values(
        MoveCase{"Right", {Qt::Key_Right, Qt::Key_Right}, {0, 2}},
        MoveCase{"LeftAtTheStartStays", {Qt::Key_Left}, {0, 0}},
        MoveCase{"RightAtTheEndGoesToTheNextLine", {Qt::Key_End, Qt::Key_Right}, {1, 0}},
        MoveCase{"LeftAtTheStartGoesToThePreviousLineEnd", {Qt::Key_Down, Qt::Key_Left}, {0, 7}},
        MoveCase{"DownKeepsTheColumnOverShortLines",
                 {Qt::Key_End, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
                 {3, 7}},
        MoveCase{"DownClampsToAShorterLine", {Qt::Key_End, Qt::Key_Down}, {1, 2}},
        MoveCase{"UpAtTheTopStays", {Qt::Key_Right, Qt::Key_Up}, {0, 1}},
        MoveCase{"HomeAndEnd", {Qt::Key_End, Qt::Key_Left, Qt::Key_Home}, {0, 0}},
        MoveCase{"DocumentEnd", {Ctrl | Qt::Key_End}, {3, 16}},
        MoveCase{"DocumentStart", {Ctrl | Qt::Key_End, Ctrl | Qt::Key_Home}, {0, 0}},
        MoveCase{"WordRight", {Ctrl | Qt::Key_Right}, {0, 4}},
        MoveCase{"WordLeft", {Qt::Key_End, Ctrl | Qt::Key_Left}, {0, 4}},
        MoveCase{"PageDownStopsAtTheLastLine", {Qt::Key_PageDown}, {3, 0}},
        MoveCase{"PageUpStopsAtTheFirstLine", {Ctrl | Qt::Key_End, Qt::Key_PageUp}, {0, 7}}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST_F(TextViewTest, ShiftMovementSelectsAndCopyPutsCrLfBetweenLines) {
    m_lines.setText(kDocument);
    // The plain Right sets the anchor at {0, 1}. The shifted keys then take the caret to {0, 2}
    // and, in the same column, to {1, 2}, which is the end of "xy".
    keys({Qt::Key_Right, Qt::ShiftModifier | Qt::Key_Right, Qt::ShiftModifier | Qt::Key_Down});
    EXPECT_EQ(m_view.selectedText(), "bc def\r\nxy");
    keys({Ctrl | Qt::Key_C});
    EXPECT_EQ(clipboardText(), QString("bc def\r\nxy"));

    keys({Qt::Key_Right});
    EXPECT_FALSE(m_view.hasSelection()) << "a move without Shift drops the selection";
    // The clipboard still holds the text copied above, so a fresh value is needed to tell "not
    // copied" from "copied again".
    QGuiApplication::clipboard()->setText("kept");
    keys({Ctrl | Qt::Key_C});
    EXPECT_EQ(clipboardText(), QString("kept")) << "nothing selected, nothing copied";
}

TEST_F(TextViewTest, SelectAllCopiesTheWholeText) {
    // LF, CR and CR LF each end a line here, and the last one does not open a fourth line. The
    // copy therefore has three lines joined by two breaks and no break at the end.
    m_lines.setText("a\nb\rc\r\n");
    keys({Ctrl | Qt::Key_A, Ctrl | Qt::Key_C});
    EXPECT_EQ(clipboardText(), QString("a\r\nb\r\nc"));
}

TEST_F(TextViewTest, MouseClickDragShiftClickAndDoubleClickSelect) {
    m_lines.setText(kDocument);
    QWidget* surface = m_view.viewport();

    QTest::mouseClick(surface, Qt::LeftButton, {}, pointAt({1, 1}));
    EXPECT_EQ(m_view.cursorPosition(), (Position{1, 1}));
    EXPECT_FALSE(m_view.hasSelection());

    // The click before left the anchor at {1, 1}, and Shift keeps it there, so the selection runs
    // from that place over the empty line to column 6.
    QTest::mouseClick(surface, Qt::LeftButton, Qt::ShiftModifier, pointAt({3, 6}));
    EXPECT_EQ(m_view.selectedText(), "y\r\n\r\nlonger");

    QTest::mousePress(surface, Qt::LeftButton, {}, pointAt({0, 1}));
    // A move has no button of its own, so the first argument is NoButton; the held left button is
    // in the second, and that is what marks the move as a drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(pointAt({0, 5})),
                     surface->mapToGlobal(pointAt({0, 5})), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(surface, &drag);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, pointAt({0, 5}));
    EXPECT_EQ(m_view.selectedText(), "bc d");

    // Column 9 lies inside "line", which takes columns 7-10, so the selection must grow to both
    // sides of the pointer.
    QTest::mouseDClick(surface, Qt::LeftButton, {}, pointAt({3, 9}));
    EXPECT_EQ(m_view.selectedText(), "line");
}

TEST_F(TextViewTest, ShowsTheLastLineOfALargeDocument) {
    // A million short lines and a last line that stands out by its length.
    std::string text;
    for (int i = 0; i < 1'000'000; ++i) {
        text += "x\r\n";
    }
    // Thirty wide letters fill columns that hold nothing in the lines of "x", so painted pixels
    // tell which line stands on a row.
    text += std::string(30, 'W');
    m_lines.setText(text);
    const std::size_t count = m_lines.lineCount();
    ASSERT_EQ(count, 1'000'001u);

    keys({Ctrl | Qt::Key_End});
    const auto page = static_cast<std::size_t>(m_view.linesPerPage());
    EXPECT_EQ(m_view.firstVisibleLine(), count - page);
    EXPECT_EQ(m_view.cursorPosition(), (Position{count - 1, 30}));

    // The last line is the page's last row; the row above it holds only "x".
    const QImage image = m_view.viewport()->grab().toImage();
    // Counts dark pixels on the row of `from`, from its column up to but not including that of
    // `to`; both must be on the same line. Widget coordinates serve directly as image pixels,
    // which holds at a device pixel ratio of one.
    auto inkBetween = [&](Position from, Position to) {
        const QRect a = m_view.cursorRect(from);
        const QRect b = m_view.cursorRect(to);
        int ink = 0;
        for (int y = a.top(); y <= a.bottom(); ++y) {
            for (int x = a.left(); x < b.left(); ++x) {
                ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        return ink;
    };
    // Columns 5 to 25 leave out the "x" in column 0 and the caret in column 30, so only the
    // letters of the last line can leave ink there.
    EXPECT_GT(inkBetween({count - 1, 5}, {count - 1, 25}), 0);
    EXPECT_EQ(inkBetween({count - 2, 5}, {count - 2, 25}), 0);

    m_view.verticalScrollBar()->setValue(0);
    EXPECT_EQ(m_view.firstVisibleLine(), 0u);
    // The greatest scroll bar value must lead to the same first line as Ctrl+End did, or dragging
    // the bar could not reach the end or would go past it.
    m_view.verticalScrollBar()->setValue(m_view.verticalScrollBar()->maximum());
    EXPECT_EQ(m_view.firstVisibleLine(), count - page);
}

TEST_F(TextViewTest, ScrollsSidewaysToTheCaretAndByWheel) {
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += std::to_string(i) + "\r\n";
    }
    text += std::string(2000, 'a');
    m_lines.setText(text);
    // The bar counts columns. Its whole range is one more than the 2000 bytes of the longest line,
    // which leaves room for a caret behind the last one.
    EXPECT_EQ(m_view.horizontalScrollBar()->maximum() + m_view.horizontalScrollBar()->pageStep(),
              2001);

    keys({Ctrl | Qt::Key_End});
    EXPECT_GT(m_view.firstVisibleColumn(), 0u);
    EXPECT_TRUE(m_view.viewport()->rect().contains(m_view.cursorRect(m_view.cursorPosition())));

    keys({Ctrl | Qt::Key_Home});
    EXPECT_EQ(m_view.firstVisibleColumn(), 0u);
    const QPoint at = m_view.viewport()->rect().center();
    // An angle delta of -120 is one notch of a common wheel towards the user, which scrolls down.
    QWheelEvent wheel(at, m_view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_view.viewport(), &wheel);
    EXPECT_GT(m_view.firstVisibleLine(), 0u);
    EXPECT_EQ(m_view.cursorPosition(), Position{}) << "the wheel leaves the caret";
}

TEST_F(TextViewTest, PageDownMovesTheCaretAndTheViewByAPage) {
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += "line\r\n";
    }
    m_lines.setText(text);
    const auto page = static_cast<std::size_t>(m_view.linesPerPage());
    keys({Qt::Key_PageDown});
    // With 100 lines there is more than a page left below, so neither caret nor view is stopped by
    // the end and both move by exactly one page.
    EXPECT_EQ(m_view.cursorPosition().line, page);
    EXPECT_EQ(m_view.firstVisibleLine(), page);
}

TEST_F(TextViewTest, SettingTextResetsTheCaretAndAppendingKeepsIt) {
    m_lines.setText(kDocument);
    keys({Qt::Key_Down, Qt::Key_Right});
    m_lines.appendLine("more");
    EXPECT_EQ(m_view.cursorPosition(), (Position{1, 1}));
    m_lines.setText("new");
    EXPECT_EQ(m_view.cursorPosition(), Position{});
}

// Strongly blue pixels come only from the XML colouring of tag brackets.
int BluePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Grey text has three equal channels and so never passes, whatever its brightness.
            // Pure blue passes, being 255 above the other two.
            count += c.blue() > c.red() + 80 && c.blue() > c.green() + 80 ? 1 : 0;
        }
    }
    return count;
}

TEST_F(TextViewTest, DisabledViewShowsGreyTextWithoutColouring) {
    m_lines.setText("<map a=\"1\">\r\n<tile/>\r\n</map>");
    // This first count proves that the enabled view does paint blue pixels; without it, the zero
    // expected below would also hold if nothing were ever coloured.
    EXPECT_GT(BluePixels(m_view.viewport()->grab().toImage()), 0);

    m_view.setEnabled(false);
    const QImage disabled = m_view.viewport()->grab().toImage();
    EXPECT_EQ(BluePixels(disabled), 0);
    const QColor grey = m_view.palette().color(QPalette::Disabled, QPalette::Text);
    const QColor base = m_view.palette().color(QPalette::Disabled, QPalette::Base);
    // If the two colours were equal, drawn text could not be told from the background and the
    // count below would mean nothing.
    ASSERT_NE(grey, base);
    int inked = 0;
    // Counting starts where the text does, so whatever is painted to the left of the first column
    // cannot pass for text.
    const int left = m_view.cursorRect({0, 0}).left();
    for (int y = 0; y < disabled.height(); ++y) {
        for (int x = left; x < disabled.width(); ++x) {
            inked += disabled.pixelColor(x, y) != base ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 0) << "the text is still drawn";
}

// One line with every kind of token. Columns: "ttt" 0-2, '<' 4, element "nnnn" 5-8, attribute
// "nnnn" 10-13, '=' 14, value 15-20, "/>" 21-22, comment 24-36 with "mmmm" at 29-32, declaration
// 38-43. The caret sits at column 0, so no case looks there.
const char* const kEveryToken = "ttt <nnnn nnnn=\"mmmm\"/> <!-- mmmm --> <?mm?>";

// The pixels of columns [from, to) of the first line.
QRect Cells(const TextView& view, std::size_t from, std::size_t to) {
    const QRect first = view.cursorRect({0, from});
    // A QRect made from two points includes both, so the right edge is one pixel before column
    // `to`. Cells(view, 5, 9) thus covers the four letters of the element's name and nothing of
    // the blank behind them.
    return QRect(first.topLeft(), QPoint(view.cursorRect({0, to}).left() - 1, first.bottom()));
}

struct TokenColourCase {
    const char* name;
    std::size_t from; // the token's columns [from, to) in kEveryToken
    std::size_t to;
    QColor colour; // an invalid colour stands for the palette's text colour
};

void PrintTo(const TokenColourCase& c, std::ostream* out) {
    *out << c.name;
}

// Two tests share this table: the first compares colours on the default palette, the second uses
// only the columns and measures contrast on a dark one.
class TokenColouring : public TextViewTest, public testing::WithParamInterface<TokenColourCase> {};

TEST_P(TokenColouring, DrawsEachKindInItsColour) {
    const TokenColourCase& c = GetParam();
    m_lines.setText(kEveryToken);
    const QImage image = m_view.viewport()->grab().toImage();
    const QColor expected = c.colour.isValid() ? c.colour : m_view.palette().color(QPalette::Text);

    // Anti-aliasing only lightens the edges of strokes, so the darkest pixel shows the colour.
    const QRect cells = Cells(m_view, c.from, c.to);
    // White is the lightest start possible, so any darker pixel replaces it, and cells without
    // glyphs would give the background and miss the expected colour.
    QColor darkest = Qt::white;
    for (int y = cells.top(); y <= cells.bottom(); ++y) {
        for (int x = cells.left(); x <= cells.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qGray(pixel.rgb()) < qGray(darkest.rgb())) {
                darkest = pixel;
            }
        }
    }
    const std::string seen = darkest.name().toStdString();
    // The allowance of 40 per channel accepts strokes that never reach their full colour, yet
    // still separates the two blues, (0, 0, 128) and (0, 0, 255), which are 127 apart.
    EXPECT_NEAR(darkest.red(), expected.red(), 40) << seen;
    EXPECT_NEAR(darkest.green(), expected.green(), 40) << seen;
    EXPECT_NEAR(darkest.blue(), expected.blue(), 40) << seen;
}

// The ranges avoid mixed colours: Text starts at column 1 because the caret covers column 0,
// AttributeValue leaves out the quotes, and Comment takes only its letters.
INSTANTIATE_TEST_SUITE_P(
    TextView, TokenColouring,
    testing::Values(TokenColourCase{"Text", 1, 3, QColor()},
                    TokenColourCase{"Symbol", 21, 23, QColor(0, 0, 255)},
                    TokenColourCase{"ElementName", 5, 9, QColor(128, 0, 0)},
                    TokenColourCase{"AttributeName", 10, 14, QColor(128, 0, 0)},
                    TokenColourCase{"AttributeValue", 16, 20, QColor(0, 0, 128)},
                    TokenColourCase{"Comment", 29, 33, QColor(128, 128, 128)},
                    TokenColourCase{"Declaration", 38, 44, QColor(0, 0, 255)}),
    [](const testing::TestParamInfo<TokenColourCase>& info) { return info.param.name; });

// Turns each sRGB channel into linear light and weighs the three by how bright they look, giving 0
// for black and 1 for white. A plain average would rate pure blue, at 0.0722, far too bright.
double RelativeLuminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// The brighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1, black and white give 1.05 / 0.05 = 21.
double Contrast(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours of the light palette would not do here: on (30, 30, 30), with a luminance of about
// 0.013, pure blue reaches a contrast of only about 1.9 and the grey (128, 128, 128) about 4.2.
// The view therefore has to choose its colours by the palette's base.
TEST_P(TokenColouring, StaysReadableOnADarkBase) {
    const TokenColourCase& c = GetParam();
    QPalette dark = m_view.palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    m_view.setPalette(dark);
    m_lines.setText(kEveryToken);
    const QImage image = m_view.viewport()->grab().toImage();
    // On a dark base the brightest pixel of the glyphs shows the colour.
    const QRect cells = Cells(m_view, c.from, c.to);
    // Starting from the base means that cells without any glyph give a contrast of 1 and fail.
    QColor brightest = dark.color(QPalette::Base);
    for (int y = cells.top(); y <= cells.bottom(); ++y) {
        for (int x = cells.left(); x <= cells.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (RelativeLuminance(pixel) > RelativeLuminance(brightest)) {
                brightest = pixel;
            }
        }
    }
    EXPECT_GE(Contrast(brightest, dark.color(QPalette::Base)), 4.5)
        << brightest.name().toStdString();
}

TEST_F(TextViewTest, ElementNamesAreBoldAndAttributeNamesAreNot) {
    m_lines.setText(kEveryToken);
    const QImage image = m_view.viewport()->grab().toImage();
    const QColor base = m_view.palette().color(QPalette::Base);
    auto ink = [&](const QRect& cells) {
        int count = 0;
        for (int y = cells.top(); y <= cells.bottom(); ++y) {
            for (int x = cells.left(); x <= cells.right(); ++x) {
                count += image.pixelColor(x, y) != base ? 1 : 0;
            }
        }
        return count;
    };
    // The same letters "nnnn", once as the element's name and once as an attribute's; where they
    // fall on the pixel grid alone changes the ink by far less than a tenth.
    const int regular = ink(Cells(m_view, 10, 14));
    // Bold strokes cover more pixels. With 200 inked pixels for the regular letters, the bold ones
    // need more than 220; if nothing were drawn, 0 > 0 would fail as well.
    EXPECT_GT(ink(Cells(m_view, 5, 9)), regular + regular / 10);
}

// Offsets run through the whole text, line breaks included, while the view works with lines and
// columns. The checks here go through the conversion in both directions, at line ends, on the
// empty line and backwards.
TEST_F(TextViewTest, ExposesItsTextToAssistiveTechnology) {
    m_lines.setText(kDocument);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&m_view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().readOnly);
    EXPECT_EQ(accessible->text(QAccessible::Name), m_view.accessibleName());
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);

    // Offsets count the bytes of the whole text: "abc def" CR LF "xy" CR LF CR LF "longer...".
    EXPECT_EQ(text->characterCount(), static_cast<int>(kDocument.size()));
    // The end is not included: offsets 4-6 are "def", 7 and 8 the line break, 9 and 10 "xy".
    EXPECT_EQ(text->text(4, 11), QString("def\r\nxy"));
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(10, QAccessible::LineBoundary, &start, &end), QString("xy"));
    EXPECT_EQ(std::pair(start, end), std::pair(9, 11));
    EXPECT_EQ(text->textBeforeOffset(10, QAccessible::LineBoundary, &start, &end),
              QString("abc def"));
    EXPECT_EQ(text->textAfterOffset(0, QAccessible::LineBoundary, &start, &end), QString("xy"));
    // Offset 13 is the start of the empty line, which counts as a line of its own, so the one
    // after it is the last line.
    EXPECT_EQ(text->textAfterOffset(13, QAccessible::LineBoundary, &start, &end),
              QString("longer line here"));
    EXPECT_EQ(text->textAtOffset(5, QAccessible::WordBoundary, &start, &end), QString("def"));
    EXPECT_EQ(std::pair(start, end), std::pair(4, 7));

    // Offset 1 is {0, 1} and offset 10 is {1, 1}. The second offset becomes the caret, as the
    // cursor position of 10 below confirms.
    text->setSelection(0, 1, 10);
    EXPECT_EQ(m_view.selectedText(), "bc def\r\nx");
    EXPECT_EQ(text->cursorPosition(), 10);
    EXPECT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 10));
    // The caret goes to 3, before the anchor at 13, yet the answer names the smaller offset first.
    text->setSelection(0, 13, 3);
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(3, 13)) << "a selection made backwards";
    // A round trip: both calls use the same coordinates, so the middle of a character's rectangle
    // must lead back to its own offset.
    EXPECT_EQ(text->offsetAtPoint(text->characterRect(9).center()), 9);
}

// Lines whose making fails from line `failFrom` on, as a row of a huge picture may fail for want
// of memory.
class FailingLines : public ManyLines {
public:
    FailingLines(std::size_t count, std::size_t failFrom)
        : ManyLines(count), m_failFrom(failFrom) {}
    std::string_view line(std::size_t index) const override {
        // Throwing before the base class is called leaves lines below `failFrom` working as usual,
        // so a test can have good and failing lines in one view.
        if (index >= m_failFrom) {
            throw std::bad_alloc();
        }
        return ManyLines::line(index);
    }
    // Lengths are known without making the line, as a document's index knows them.
    std::size_t lineLength(std::size_t) const override { return Length; }

private:
    std::size_t m_failFrom;
};

// Each way into the view that can read a line meets the same exception. It must be caught there
// and turned into the failed signal or an empty answer, because an exception must not travel
// through Qt's event handling.
TEST_F(TextViewTest, AFailureInPaintKeysMouseMenuOrAnAnswerIsReportedAndTheViewGoesOn) {
    FailingLines lines(1000, 20);
    m_view.setSource(lines);
    std::vector<QString> failures;
    QObject::connect(&m_view, &TextView::failed,
                     [&failures](const QString& message) { failures.push_back(message); });

    // Paint: the lines in sight before the failing one are made; the failure is told once.
    m_view.verticalScrollBar()->setValue(10);
    EXPECT_FALSE(m_view.viewport()->grab().toImage().isNull());
    EXPECT_FALSE(m_view.viewport()->grab().toImage().isNull());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.front(), "Not enough memory for this part of the document");
    m_view.verticalScrollBar()->setValue(0);
    m_view.viewport()->grab();
    m_view.verticalScrollBar()->setValue(10);
    m_view.viewport()->grab();
    EXPECT_EQ(failures.size(), 2u)
        << "a paint that worked in between lets the next failure be told";

    // Keys: copying reads every selected line; a word jump reads the line.
    failures.clear();
    m_view.setFocus();
    m_view.setCursorPosition({19, 0});
    keys({Qt::ShiftModifier | Qt::Key_Down, Qt::ShiftModifier | Qt::Key_Down,
          Qt::ControlModifier | Qt::Key_C});
    EXPECT_EQ(failures.size(), 1u);
    keys({Qt::ControlModifier | Qt::Key_Right});
    EXPECT_EQ(failures.size(), 2u);

    // Mouse: a double click selects the word under it, which reads the line.
    const QPoint onFailingLine = pointAt({20, 2});
    QTest::mouseDClick(m_view.viewport(), Qt::LeftButton, {}, onFailingLine);
    // Only a lower bound, since a double click arrives as several mouse events.
    EXPECT_GE(failures.size(), 3u);

    // Menu: its Copy runs inside the menu's own event loop.
    failures.clear();
    m_view.setCursorPosition({0, 0});
    m_view.setCursorPosition({25, 0}, true);
    // Queued before the event is sent, because sendEvent does not return until the menu is closed.
    // The timer fires in the menu's own loop, triggers the first action and closes the menu, which
    // lets the test go on.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menu->actions().front()->trigger();
        menu->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                m_view.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(m_view.viewport(), &menuEvent);
    EXPECT_EQ(failures.size(), 1u);

    // Assistive tools get an empty answer.
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(&m_view)->textInterface();
    int start = -1;
    int end = -1;
    // 20 * 42 + 3 = 843, the fourth byte of the first failing line.
    const int onLine20 = static_cast<int>(lines.lineStart(20)) + 3;
    EXPECT_EQ(text->textAtOffset(onLine20, QAccessible::LineBoundary, &start, &end), QString());
    // Both held -1 before the call, so the zeros show that a failed answer still sets them.
    EXPECT_EQ(std::pair(start, end), std::pair(0, 0));
    // The range begins with twenty good lines, but a failure at its end empties the whole answer;
    // no part of the text is passed off as all of it.
    EXPECT_EQ(text->text(0, onLine20), QString());
    EXPECT_EQ(text->textAtOffset(onLine20, QAccessible::WordBoundary, &start, &end), QString());
    EXPECT_EQ(text->text(0, 6), QString("line 0"));

    // The view goes on: the lines before the failing ones copy as before.
    m_view.setCursorPosition({1, 0});
    m_view.setCursorPosition({1, 6}, true);
    keys({Qt::ControlModifier | Qt::Key_C});
    EXPECT_EQ(clipboardText(), "line 1");
    m_view.setSource(m_lines);
}

// `characterCount` is the text size, lines * 42 - 2 as the last line has no break, held to INT_MAX
// because the accessibility interface counts in int.
struct AccessibleSizeCase {
    const char* name;
    std::size_t lines;
    const char* description;
    int characterCount;
};

void PrintTo(const AccessibleSizeCase& c, std::ostream* out) {
    *out << c.name;
}

class AccessibleSize : public TextViewTest,
                       public testing::WithParamInterface<AccessibleSizeCase> {};

// Answers stop at the copy limit, from the start of what was asked; the description says what an
// assistive tool cannot reach.
TEST_P(AccessibleSize, AnswersAreCappedAsCopyIsAndTheDescriptionSaysSo) {
    const AccessibleSizeCase& c = GetParam();
    ManyLines lines(c.lines);
    m_view.setSource(lines);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&m_view);
    EXPECT_EQ(accessible->text(QAccessible::Description), QString::fromLatin1(c.description));
    QAccessibleTextInterface* text = accessible->textInterface();
    EXPECT_EQ(text->characterCount(), c.characterCount);

    // Taking the smaller value before the cast keeps it within int, even for the case whose text
    // size is above INT_MAX.
    const auto size =
        static_cast<int>(std::min<std::uint64_t>(lines.textSize(), TextView::MaxCopyBytes));
    const QString all = text->text(0, text->characterCount());
    EXPECT_EQ(all.size(), size);
    EXPECT_TRUE(all.startsWith("line 0....")) << all.left(20).toStdString();
    int start = -1;
    int end = -1;
    const int from = 42 * 3;
    EXPECT_EQ(text->textAtOffset(from, QAccessible::NoBoundary, &start, &end).size(), size);
    EXPECT_EQ(std::pair(start, end), std::pair(0, size));
    EXPECT_EQ(text->text(from, text->characterCount()).left(6), QString("line 3"));
    EXPECT_EQ(
        text->textAtOffset(text->characterCount() - 1, QAccessible::LineBoundary, &start, &end)
            .size(),
        static_cast<int>(ManyLines::Length));
    m_view.setSource(m_lines);
}

// The sizes in the descriptions are whole units of 1024 * 1024 bytes: 83,999,998 bytes give 80 and
// 2,519,999,998 give 2403. The second also exceeds INT_MAX, so its count is held there.
INSTANTIATE_TEST_SUITE_P(
    TextView, AccessibleSize,
    testing::Values(
        AccessibleSizeCase{"Small", 1000, "Read-only XML text", 1000 * 42 - 2},
        AccessibleSizeCase{"OverTheCopyLimit", 2'000'000,
                           "Read-only XML text of 80 MB; assistive tools get at most 64 MB of it "
                           "at a time.",
                           2'000'000 * 42 - 2},
        AccessibleSizeCase{"OverTwoGiB", 60'000'000,
                           "Read-only XML text of 2403 MB; assistive tools reach only its first "
                           "2 GiB, at most 64 MB at a time. Save File keeps the whole document.",
                           INT_MAX}),
    [](const testing::TestParamInfo<AccessibleSizeCase>& info) { return info.param.name; });

// Goes through one drag without letting go: out below, back inside, out above, then released. The
// anchor must stay at {2, 3} all the way, while caret and view follow the pointer.
TEST_F(TextViewTest, DraggingASelectionPastTheEdgeKeepsScrollingUntilReleasedOrBack) {
    ManyLines lines(10'000);
    m_view.setSource(lines);
    const auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, m_view.viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(m_view.viewport(), &event);
    };
    // Whether the view scrolls on by itself: a timer of its own runs other than the caret's blink.
    // Where it must stand still, that it has no such timer shows it without waiting.
    const auto scrollsOn = [this] {
        const int blink = QApplication::cursorFlashTime() / 2;
        // This lists only timers that run on the view object itself. A scroll timer in a QTimer of
        // its own, or one with the same interval as the blink, would go unseen here.
        const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&m_view);
        return std::any_of(timers.begin(), timers.end(),
                           [blink](const auto& timer) { return timer.interval != blink; });
    };
    // A condition the view reaches by scrolling on; a generous deadline fails the test instead of
    // hanging it.
    const auto waitUntil = [](const auto& condition) { return QTest::qWaitFor(condition, 30'000); };
    // Ten pixels below the lower edge, where no row lies under the pointer.
    const QPoint below(40, m_view.viewport()->height() + 10);
    send(QEvent::MouseButtonPress, pointAt({2, 3}), Qt::LeftButton);
    send(QEvent::MouseMove, below, Qt::LeftButton);
    // The move itself already scrolls; the wait that follows, with no further mouse event, shows
    // that the view goes on by itself.
    const std::size_t afterMove = m_view.firstVisibleLine();
    EXPECT_GT(afterMove, 0u);
    EXPECT_TRUE(waitUntil([&] { return m_view.firstVisibleLine() >= afterMove + 3; }));
    const std::size_t afterWait = m_view.firstVisibleLine();
    EXPECT_GE(afterWait, afterMove + 3) << "holding the pointer below the view scrolls on";
    EXPECT_EQ(m_view.anchorPosition(), (Position{2, 3}));
    // The caret keeps up with the scrolling, on the last full row or beyond, so the selection
    // grows as lines come into sight.
    EXPECT_GE(m_view.cursorPosition().line,
              afterWait + static_cast<std::size_t>(m_view.linesPerPage()) - 1);

    // Back inside, the view stays; out again and released, it stops.
    send(QEvent::MouseMove, QPoint(40, 20), Qt::LeftButton);
    const std::size_t inside = m_view.firstVisibleLine();
    EXPECT_FALSE(scrollsOn());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_view.firstVisibleLine(), inside);
    send(QEvent::MouseMove, QPoint(40, -10), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return m_view.firstVisibleLine() < inside; }));
    EXPECT_LT(m_view.firstVisibleLine(), inside) << "above the view it scrolls back up";
    // Released while still above the view, so it is the release and not a return inside that has
    // to stop the timer.
    send(QEvent::MouseButtonRelease, QPoint(40, -10), Qt::NoButton);
    const std::size_t released = m_view.firstVisibleLine();
    EXPECT_FALSE(scrollsOn());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_view.firstVisibleLine(), released);
    EXPECT_EQ(m_view.anchorPosition(), (Position{2, 3}));
    m_view.setSource(m_lines);
}

} // namespace
