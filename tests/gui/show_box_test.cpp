/*
 * Holds two independent table-driven tests. The first sends each kind of message box through
 * scripted dialogs and compares the recorded caption, text, icon and buttons as well as the
 * returned answer. The second lays out real buttons on a panel and compares their rectangles and
 * focus order with worked values. In both, the case structs carry the input together with the
 * expected result, so a new case needs only a new table entry.
 */
#include "tests/support/scripted_dialogs.h"
#include "widgets/arrange_controls.h"
#include "widgets/show_box.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

using widgets::MessageButtons;
using widgets::MessageIcon;

using widgets::BoxKind;
using widgets::DialogAnswer;

// One box to show and what must come of it. Where `answer` is empty, `result` is what closing the
// box without a scripted button gives.
struct BoxCase {
    BoxKind kind;
    std::optional<DialogAnswer> answer; // scripted button, or none for the box's default close
    MessageIcon icon;
    MessageButtons buttons;
    DialogAnswer result;
};

// GoogleTest finds this overload by the argument's type and uses it to describe a case; -1 stands
// for no scripted answer.
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << "kind " << static_cast<int>(c.kind) << " answer "
        << (c.answer ? static_cast<int>(*c.answer) : -1);
}

class ShowBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ShowBoxTest, ShowsTheKindsBoxAndGivesItsResult) {
    const BoxCase& c = GetParam();
    testsupport::ScriptedDialogs dialogs;
    // Without a scripted answer the dialogs fall back on their own close result, which differs by
    // button set.
    if (c.answer) {
        dialogs.setNextAnswer(*c.answer);
    }
    EXPECT_EQ(widgets::ShowBox(dialogs, "Time:0:00:03 !", c.kind), c.result);
    // Exactly one box may have been shown, and front() below needs it to exist.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const auto& box = dialogs.messages().front();
    EXPECT_EQ(box.caption, "Belmarra ");
    EXPECT_EQ(box.text, "Time:0:00:03 !");
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.buttons, c.buttons);
}

// The entries without an answer fix the results of a plain close: Ok for the information box, No
// where No is the default, and Cancel where there is a Cancel button.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShowBoxTest,
    ::testing::Values(BoxCase{BoxKind::Information, std::nullopt, MessageIcon::Information,
                              MessageButtons::Ok, DialogAnswer::Ok},
                      BoxCase{BoxKind::Information, DialogAnswer::Ok, MessageIcon::Information,
                              MessageButtons::Ok, DialogAnswer::Ok},
                      BoxCase{BoxKind::YesNo, DialogAnswer::Yes, MessageIcon::Question,
                              MessageButtons::YesNo, DialogAnswer::Yes},
                      BoxCase{BoxKind::YesNo, DialogAnswer::No, MessageIcon::Question,
                              MessageButtons::YesNo, DialogAnswer::No},
                      BoxCase{BoxKind::YesNoDefaultNo, DialogAnswer::Yes, MessageIcon::Question,
                              MessageButtons::YesNoDefaultNo, DialogAnswer::Yes},
                      BoxCase{BoxKind::YesNoDefaultNo, std::nullopt, MessageIcon::Question,
                              MessageButtons::YesNoDefaultNo, DialogAnswer::No},
                      BoxCase{BoxKind::YesNoCancel, DialogAnswer::Yes, MessageIcon::Question,
                              MessageButtons::YesNoCancel, DialogAnswer::Yes},
                      BoxCase{BoxKind::YesNoCancel, DialogAnswer::No, MessageIcon::Question,
                              MessageButtons::YesNoCancel, DialogAnswer::No},
                      BoxCase{BoxKind::YesNoCancel, std::nullopt, MessageIcon::Question,
                              MessageButtons::YesNoCancel, DialogAnswer::Cancel}));

// A panel, its controls and the rectangles they must get. `expected` skips the hidden control, so
// its indexes differ from those of the controls after it.
struct ArrangeCase {
    const char* name;
    QSize panel;
    widgets::Arrangement arrangement;
    int controls;
    int hidden;                  // index of a hidden control, or -1
    std::vector<QRect> expected; // for the visible controls, in list order
};

void PrintTo(const ArrangeCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr widgets::Arrangement Row = widgets::Arrangement::Row;
constexpr widgets::Arrangement Column = widgets::Arrangement::Column;

class ArrangeControlsTest : public ::testing::TestWithParam<ArrangeCase> {};

TEST_P(ArrangeControlsTest, SpreadsTheVisibleControlsEvenly) {
    const ArrangeCase& c = GetParam();
    QWidget panel;
    // The panel is never shown, so isVisible() is false for its buttons too; only their own hidden
    // flag tells them apart.
    panel.resize(c.panel);
    std::vector<QWidget*> controls;
    for (int i = 0; i < c.controls; ++i) {
        auto* button = new QPushButton(&panel);
        // An odd starting rectangle that no layout here yields, so a control that was left alone
        // can be recognised.
        button->setGeometry(1, 2, 3, 4);
        // With `hidden` at -1 the comparison is false for each index and no button is hidden.
        button->setHidden(i == c.hidden);
        controls.push_back(button);
    }
    widgets::ArrangeControls(&panel, controls, c.arrangement);
    std::size_t visible = 0;
    for (int i = 0; i < c.controls; ++i) {
        if (i == c.hidden) {
            EXPECT_EQ(controls[i]->geometry(), QRect(1, 2, 3, 4)) << "hidden control moved";
            continue;
        }
        // Guards the index into `expected` should more controls be visible than the case lists.
        ASSERT_LT(visible, c.expected.size());
        EXPECT_EQ(controls[i]->geometry(), c.expected[visible]) << "control " << i;
        if (visible + 1 < c.expected.size()) {
            // Steps over the hidden control: with index 3 hidden, control 2 must lead to control
            // 4. Qt chains widgets in the order of creation, so without a new tab order it would
            // still lead to 3.
            QWidget* next = controls[i + 1 == c.hidden ? i + 2 : i + 1];
            EXPECT_EQ(controls[i]->nextInFocusChain(), next);
        }
        ++visible;
    }
}

// The numbers follow from an equal share of the panel for each visible control, 6 less for the
// gap, starting at 4. For 762 and five controls the share is 152, the width 146 and the starts 4,
// 156, 308, 460 and 612. A width of 763 gives the same, with the remainder left over. Across the
// line the control gets the panel less 8: 34 becomes 26. The column of 100 has shares of 33, so
// heights of 27.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ArrangeControlsTest,
    ::testing::Values(ArrangeCase{"RowWithFourthHidden",
                                  {762, 34},
                                  Row,
                                  6,
                                  3,
                                  {{4, 4, 146, 26},
                                   {156, 4, 146, 26},
                                   {308, 4, 146, 26},
                                   {460, 4, 146, 26},
                                   {612, 4, 146, 26}}},
                      ArrangeCase{"SingleInARow", {380, 34}, Row, 1, -1, {{4, 4, 374, 26}}},
                      ArrangeCase{"ColumnOfThree",
                                  {50, 100},
                                  Column,
                                  3,
                                  -1,
                                  {{4, 4, 42, 27}, {4, 37, 42, 27}, {4, 70, 42, 27}}},
                      ArrangeCase{"UnevenRowLeavesTheRemainderAtTheEnd",
                                  {763, 34},
                                  Row,
                                  5,
                                  -1,
                                  {{4, 4, 146, 26},
                                   {156, 4, 146, 26},
                                   {308, 4, 146, 26},
                                   {460, 4, 146, 26},
                                   {612, 4, 146, 26}}},
                      ArrangeCase{"AllHidden", {762, 34}, Row, 1, 0, {}}),
    [](const auto& info) { return info.param.name; });

} // namespace
