/*
 * Opens the real message box and presses Enter in it, to check which answer each set of buttons
 * gives by default. The key press comes from a timer, because message() returns only once the box
 * is answered.
 */
#include "widgets/qt_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using widgets::DialogAnswer;
using widgets::MessageButtons;

struct EnterCase {
    const char* name;
    MessageButtons buttons;
    DialogAnswer answer;
};

void PrintTo(const EnterCase& c, std::ostream* os) {
    *os << c.name;
}

class QtDialogsEnterTest : public testing::TestWithParam<EnterCase> {};

// Enter on the real message box answers with its default button, which for a question that would
// lose data on Yes is No.
TEST_P(QtDialogsEnterTest, EnterAnswersWithTheDefaultButton) {
    bool pressed = false;
    // Queued before the box exists; it runs in the event loop that the open box spins, when the
    // box is the active modal widget.
    QTimer::singleShot(0, [&pressed] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
        pressed = true;
    });
    widgets::QtDialogs dialogs;
    EXPECT_EQ(dialogs.message(nullptr, "Tilvrane", "Replace?", widgets::MessageIcon::Question,
                              GetParam().buttons),
              GetParam().answer);
    // ASSERT_NE leaves just the lambda, so this flag tells the test body that the key was really
    // pressed.
    EXPECT_TRUE(pressed);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, QtDialogsEnterTest,
    testing::Values(EnterCase{"YesNo", MessageButtons::YesNo, DialogAnswer::Yes},
                    EnterCase{"YesNoDefaultNo", MessageButtons::YesNoDefaultNo, DialogAnswer::No}),
    [](const auto& info) { return info.param.name; });

} // namespace
