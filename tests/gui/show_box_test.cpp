#include "tests/support/scripted_dialogs.h"
#include "widgets/arrange_controls.h"
#include "widgets/show_box.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using widgets::MessageButtons;
using widgets::MessageIcon;

struct BoxCase {
    int kind;
    int answer; // scripted button, or 0 for the box's default close
    bool shown;
    MessageIcon icon;
    MessageButtons buttons;
    int result;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << "kind " << c.kind << " answer " << c.answer;
}

class ShowBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ShowBoxTest, ShowsTheKindsBoxAndGivesItsResult) {
    const BoxCase& c = GetParam();
    testsupport::ScriptedDialogs dialogs;
    if (c.answer != 0) {
        dialogs.setNextAnswer(c.answer);
    }
    EXPECT_EQ(widgets::ShowBox(dialogs, "Time:0:00:03 !", c.kind), c.result);
    ASSERT_EQ(dialogs.messages().size(), c.shown ? 1u : 0u);
    if (c.shown) {
        const auto& box = dialogs.messages().front();
        EXPECT_EQ(box.caption, "Belmarra ");
        EXPECT_EQ(box.text, "Time:0:00:03 !");
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.buttons, c.buttons);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShowBoxTest,
    ::testing::Values(
        BoxCase{0, 0, true, MessageIcon::Information, MessageButtons::Ok, 0},
        BoxCase{0, widgets::ResultOk, true, MessageIcon::Information, MessageButtons::Ok, 0},
        BoxCase{1, widgets::ResultYes, true, MessageIcon::Question, MessageButtons::YesNo, 6},
        BoxCase{1, widgets::ResultNo, true, MessageIcon::Question, MessageButtons::YesNo, 7},
        BoxCase{2, widgets::ResultYes, true, MessageIcon::Question, MessageButtons::YesNoCancel, 6},
        BoxCase{2, widgets::ResultNo, true, MessageIcon::Question, MessageButtons::YesNoCancel, 7},
        BoxCase{2, 0, true, MessageIcon::Question, MessageButtons::YesNoCancel, 2},
        BoxCase{3, 0, false, MessageIcon::None, MessageButtons::Ok, 0},
        BoxCase{-1, 0, false, MessageIcon::None, MessageButtons::Ok, 0}));

struct ArrangeCase {
    const char* name;
    QSize panel;
    int orientation;
    int controls;
    int hidden;                  // index of a hidden control, or -1
    std::vector<QRect> expected; // for the visible controls, in list order
};

void PrintTo(const ArrangeCase& c, std::ostream* os) {
    *os << c.name;
}

class ArrangeControlsTest : public ::testing::TestWithParam<ArrangeCase> {};

TEST_P(ArrangeControlsTest, SpreadsTheVisibleControlsEvenly) {
    const ArrangeCase& c = GetParam();
    QWidget panel;
    panel.resize(c.panel);
    std::vector<QWidget*> controls;
    for (int i = 0; i < c.controls; ++i) {
        auto* button = new QPushButton(&panel);
        button->setGeometry(1, 2, 3, 4);
        button->setHidden(i == c.hidden);
        controls.push_back(button);
    }
    widgets::ArrangeControls(&panel, controls, c.orientation);
    std::size_t visible = 0;
    for (int i = 0; i < c.controls; ++i) {
        if (i == c.hidden) {
            EXPECT_EQ(controls[i]->geometry(), QRect(1, 2, 3, 4)) << "hidden control moved";
            continue;
        }
        ASSERT_LT(visible, c.expected.size());
        EXPECT_EQ(controls[i]->geometry(), c.expected[visible]) << "control " << i;
        if (visible + 1 < c.expected.size()) {
            QWidget* next = controls[i + 1 == c.hidden ? i + 2 : i + 1];
            EXPECT_EQ(controls[i]->nextInFocusChain(), next);
        }
        ++visible;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ArrangeControlsTest,
    ::testing::Values(
        ArrangeCase{"RowWithFourthHidden",
                    {762, 34},
                    1,
                    6,
                    3,
                    {{4, 4, 146, 26},
                     {156, 4, 146, 26},
                     {308, 4, 146, 26},
                     {460, 4, 146, 26},
                     {612, 4, 146, 26}}},
        ArrangeCase{"SingleInARow", {380, 34}, 1, 1, -1, {{4, 4, 374, 26}}},
        ArrangeCase{"ColumnOfThree",
                    {50, 100},
                    0,
                    3,
                    -1,
                    {{4, 4, 42, 27}, {4, 37, 42, 27}, {4, 70, 42, 27}}},
        ArrangeCase{"UnevenRowLeavesTheRemainderAtTheEnd",
                    {763, 34},
                    1,
                    5,
                    -1,
                    {{4, 4, 146, 26},
                     {156, 4, 146, 26},
                     {308, 4, 146, 26},
                     {460, 4, 146, 26},
                     {612, 4, 146, 26}}},
        ArrangeCase{
            "OtherOrientationMovesNothing", {762, 34}, 2, 2, -1, {{1, 2, 3, 4}, {1, 2, 3, 4}}},
        ArrangeCase{"AllHidden", {762, 34}, 1, 1, 0, {}}),
    [](const auto& info) { return info.param.name; });

} // namespace
