/*
 * Checks what the text view offers as the selection for the middle button, on platforms that have
 * one. A Shift+click makes the selection, and the offer is then read in this process or by a
 * second run of this test program. CountedLines counts the lines it makes, which shows that a huge
 * selection costs nothing until its text is asked for. Each case puts the empty source back before
 * its own lines are destroyed.
 */
#include "widgets/text_view.h"

#include "util/line_store.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <string>

namespace {

using widgets::TextView;
using Position = TextView::Position;

// Many lines made on demand, counting how many were made: "line <i>" padded to 40 bytes.
class CountedLines : public util::LineSource {
public:
    static constexpr std::size_t Length = 40;
    explicit CountedLines(std::size_t count) : m_count(count) {}

    std::size_t lineCount() const override { return m_count; }
    std::string_view line(std::size_t index) const override {
        // Counted in a const method, hence the mutable members. The returned view points into the
        // one shared buffer and holds only until the next call.
        ++made;
        m_line = "line " + std::to_string(index);
        m_line.resize(Length, '.');
        return m_line;
    }
    std::size_t lineLength(std::size_t) const override { return Length; }
    std::size_t longestLine() const override { return Length; }
    std::uint64_t lineStart(std::size_t index) const override { return index * (Length + 2); }
    std::size_t lineAt(std::uint64_t offset) const override {
        // Offsets past the end map to the last line; this needs a count of at least one.
        return std::min<std::size_t>(offset / (Length + 2), m_count - 1);
    }

    mutable std::size_t made = 0;

private:
    std::size_t m_count;
    mutable std::string m_line;
};

// The selection for the middle button exists only where the platform has one (X11): these tests
// run on a virtual X server.
class TextViewSelection : public testing::Test {
protected:
    void SetUp() override {
        if (!QGuiApplication::clipboard()->supportsSelection()) {
            // A skip in SetUp keeps the test body from running too.
            GTEST_SKIP() << "the platform has no selection for the middle button";
        }
        m_view.resize(420, 240);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }

    // The plain cursor move sets the anchor and drops any older selection; the Shift+click then
    // extends from it.
    void shiftClickTo(Position from, Position to) {
        m_view.setCursorPosition(from);
        QTest::mouseClick(m_view.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          m_view.cursorRect(to).center());
    }

    // The selection as another program reads it: this test program started again, reading it.
    static std::string readByAnotherProgram() {
        QProcess reader;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TILVRANE_PRINT_SELECTION", "1");
        reader.setProcessEnvironment(environment);
        QEventLoop loop;
        // Connected before the start, so that a quick finish is not missed.
        QObject::connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
        reader.start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=TextViewSelection.PrintsTheSelectionWhenAsked"});
        // This program answers the reader's request from its event loop.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        const std::string out = reader.readAllStandardOutput().toStdString();
        // The markers set the selection apart from the test output around it. For "<<ab>>" begin
        // is 0 and end is 4, so two characters are taken, while an empty selection gives "". On a
        // timeout or a skipped reader the raw output is returned, which no case expects.
        const auto begin = out.find("<<");
        const auto end = out.rfind(">>");
        return begin == std::string::npos || end == std::string::npos
                   ? "(no answer: " + out + ")"
                   : out.substr(begin + 2, end - begin - 2);
    }

    // Shown at the end of each case, before the case's own lines go.
    util::LineStore m_empty;
    // Declared after m_empty and so destroyed before it: the view never outlives this source.
    TextView m_view;
};

TEST_F(TextViewSelection, AShiftClickOffersItsTextWithoutMakingIt) {
    CountedLines lines(2'000'000);
    m_view.setSource(lines);
    // Showing the source may already have made lines, so counting starts afresh here.
    lines.made = 0;
    shiftClickTo({0, 0}, {1'000'000, 4}); // 42 MB
    EXPECT_LT(lines.made, 1000u) << "only the lines in sight are made";
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
    ASSERT_NE(offered, nullptr);
    EXPECT_TRUE(offered->hasText());
    EXPECT_LT(lines.made, 1000u);

    const QString text = offered->text();
    // A million whole lines of 42 bytes, plus the four characters "line" of the line after them.
    EXPECT_EQ(text.size(), 1'000'000 * 42 + 4);
    EXPECT_TRUE(text.endsWith("\r\nline")) << text.right(10).toStdString();
    EXPECT_GT(lines.made, 1'000'000u) << "made when asked for";
    m_view.setSource(m_empty);
}

TEST_F(TextViewSelection, AnotherProgramPastesItAndGetsNothingOnceTheTextIsReplaced) {
    util::LineStore lines;
    lines.setText("<map>\r\n<tile x=\"1\"/>\r\n</map>");
    m_view.setSource(lines);
    shiftClickTo({0, 1}, {1, 6});
    // Starts after the first "<" and takes the six characters "<tile " of the second line.
    EXPECT_EQ(readByAnotherProgram(), "map>\r\n<tile ");

    // The offer must not outlive its text: another program then reads an empty selection rather
    // than the old or the new content.
    lines.setText("other text");
    EXPECT_EQ(readByAnotherProgram(), "");
    m_view.setSource(m_empty);
}

TEST_F(TextViewSelection, ASelectionOverTheCopyLimitIsNotOffered) {
    CountedLines lines(2'000'000);
    m_view.setSource(lines);
    // Puts a known text in place, so the last check shows that a refused selection leaves the
    // earlier offer alone.
    QGuiApplication::clipboard()->setText("kept", QClipboard::Selection);
    // 1,999,999 lines of 42 bytes are 83,999,958 bytes.
    shiftClickTo({0, 0}, {1'999'999, 0}); // 84 MB
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection), "kept");
    m_view.setSource(m_empty);
}

// Not a test of its own: the reader that readByAnotherProgram() starts.
TEST_F(TextViewSelection, PrintsTheSelectionWhenAsked) {
    // In an ordinary run the variable is unset and this case only skips.
    if (qEnvironmentVariableIsEmpty("TILVRANE_PRINT_SELECTION")) {
        GTEST_SKIP() << "run by the other cases as the program that pastes";
    }
    std::cout << "<<" << QGuiApplication::clipboard()->text(QClipboard::Selection).toStdString()
              << ">>" << std::endl;
}

} // namespace
