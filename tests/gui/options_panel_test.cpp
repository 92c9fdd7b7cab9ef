/*
 * Tests the options panel, where item numbers and colour values are kept in two parallel lists,
 * through the form's own buttons, keys and mouse presses. The window moves between three modes:
 * btnOpt opens the panel, btnSel starts a pick that a press on the preview ends, and btnChange
 * saves both lists and closes the panel if their counts are equal. The fixture starts with one row
 * in each list, so the lists match until a test changes them. Fixed scenarios cover each rule, and
 * a long random run checks mode and files against a small model.
 */
#include "tests/gui/form_fixture.h"
#include "tests/gui/list_control.h"

#include "image/ui/image_control.h"
#include "widgets/panel.h"
#include "widgets/status_bar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <filesystem>
#include <functional>
#include <random>

namespace {

using testsupport::FormTest;

class OptionsPanelTest : public FormTest {
protected:
    void SetUp() override {
        // Start from two short lists rather than the defaults.
        testsupport::WriteAll(m_dir.file("listId.txt"), "4608\r\n");
        // Both files are written before the base SetUp, because the form fills its lists from them
        // when it starts.
        testsupport::WriteAll(m_dir.file("ListColor.txt"), "255\r\n");
        FormTest::SetUp();
        m_form->activateWindow();
        // Keyboard focus takes effect only in an active window, and the delete tests depend on
        // which control has it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    testsupport::ListControl items() { return testsupport::ListControl(find<QListView>("lstID")); }
    testsupport::ListControl colors() {
        return testsupport::ListControl(find<QListView>("lstColor"));
    }
    QLineEdit* itemField() { return find<QLineEdit>("txtID"); }
    image::ImageControl* preview() { return find<image::ImageControl>("imgPrw"); }
    QString status() { return find<widgets::StatusBar>("statusbar")->panelText(0); }

    enum class State { Normal, OptionsOpen, Picking };

    // The window's controls as each state of the options panel has them.
    void expectState(State state) {
        // The panel is hidden both in Normal and in Picking, so its visibility alone can't tell
        // these two apart; the enabled state of the other two controls does.
        const bool normal = state == State::Normal;
        EXPECT_EQ(find<widgets::Panel>("pnOpt")->isVisible(), state == State::OptionsOpen);
        EXPECT_EQ(find<widgets::Panel>("pnBot")->isEnabled(), normal);
        EXPECT_EQ(find<QWidget>("mmZTM")->isEnabled(), normal);
    }

    void addItem(const QString& text) {
        itemField()->setText(text);
        click("btnAddItem");
    }

    void pressPreview(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(preview(), button, {}, at);
        QTest::mouseRelease(preview(), button, {}, at);
    }

    void deleteWithFocusOn(QWidget* focus) {
        // The focus is set first because the action chooses its list by it. Triggering the action
        // directly leaves the focus where it was put, which a click on a button might not.
        focus->setFocus();
        find<QAction>("Delete1")->trigger();
    }

    // Loads a 4 x 3 picture whose pixel (x, y) has the colour value 1000 * y + x + 1.
    void loadNumberedPicture() {
        image::Bitmap picture(4, 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                // With x below 4 no two pixels share a value: (2, 1) holds 1003 and (3, 2) holds
                // 2004. The added 1 keeps (0, 0) from being 0, the value that a pick outside the
                // picture yields.
                picture.setPixel(x, y, 1000 * y + x + 1);
            }
        }
        load(picture);
    }
};

TEST_F(OptionsPanelTest, MovesBetweenNormalOptionsAndPickingModes) {
    loadNumberedPicture();
    expectState(State::Normal);

    click("btnOpt");
    expectState(State::OptionsOpen);

    click("btnSel");
    expectState(State::Picking);
    EXPECT_EQ(status(), "Select Color");

    pressPreview({2, 1});
    expectState(State::OptionsOpen);
    EXPECT_EQ(colors().texts(), (QStringList{"255", "1003"}));

    // Drops messages from earlier steps, so that the count below covers this one Change.
    m_dialogs.clear();
    click("btnChange");
    expectState(State::OptionsOpen);
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    const auto& warning = m_dialogs.messages().front();
    EXPECT_EQ(warning.caption, "Ooooops!!!!");
    EXPECT_EQ(warning.text, "Itens of the first necessary list to be equal of second");
    EXPECT_EQ(warning.icon, widgets::MessageIcon::Warning);
    EXPECT_EQ(warning.buttons, widgets::MessageButtons::Ok);
    // One item stands against two colours here, so Change refuses, but the files are written all
    // the same.
    EXPECT_EQ(testsupport::ReadAll(m_dir.file("ListColor.txt")), "255\r\n1003\r\n")
        << "saved although refused";

    // The second item makes the counts two and two, which is what Change needs to close the panel.
    addItem("231");
    click("btnChange");
    expectState(State::Normal);
    EXPECT_EQ(status(), "Good luck, and click in Start!");
    EXPECT_EQ(testsupport::ReadAll(m_dir.file("listId.txt")), "4608\r\n231\r\n");
    // The list of messages was not cleared again, so a count still at 1 shows that the accepted
    // Change raised none.
    EXPECT_EQ(m_dialogs.messages().size(), 1u);
}

TEST_F(OptionsPanelTest, AddKeepsOnlyTheDigits) {
    // The empty text comes first on purpose: if it added no row, the last row would still read
    // 4608 and the check would fail. Leading zeros stay, as rows are text and not numbers.
    const std::pair<QString, QString> cases[] = {
        {"", ""}, {"abc", ""}, {"a1b2", "12"}, {"0012", "0012"}, {"-7", "7"}};
    click("btnOpt");
    for (const auto& [typed, added] : cases) {
        addItem(typed);
        EXPECT_EQ(items().text(items().count() - 1), added) << typed.toStdString();
    }
    addItem("0012");
    EXPECT_EQ(items().texts().count("0012"), 2) << "the same number twice is added twice";
    EXPECT_EQ(itemField()->text(), "0012") << "the field keeps its text";
}

TEST_F(OptionsPanelTest, TheItemFieldHoldsAtMostFourCharacters) {
    click("btnOpt");
    itemField()->clear();
    // Sent as single keys, so the field itself has to turn away the fifth and sixth.
    QTest::keyClicks(itemField(), "123456");
    EXPECT_EQ(itemField()->text(), "1234");
}

TEST_F(OptionsPanelTest, DeleteWorksOnTheListThatHasTheKeyboardFocus) {
    click("btnOpt");
    addItem("7");
    colors().add("65280");

    // Both lists get a current row, so only the focus can decide which of them loses one.
    items().setCurrentRow(0);
    colors().setCurrentRow(0);
    deleteWithFocusOn(items().view);
    EXPECT_EQ(items().texts(), (QStringList{"7"}));
    EXPECT_EQ(colors().texts(), (QStringList{"255", "65280"}));

    colors().setCurrentRow(1);
    // With the focus in the item field the colour list is the one that loses its row, here 65280,
    // although the field belongs to the items.
    deleteWithFocusOn(itemField());
    EXPECT_EQ(items().texts(), (QStringList{"7"}));
    EXPECT_EQ(colors().texts(), (QStringList{"255"}));

    colors().clearSelection();
    deleteWithFocusOn(find<QPushButton>("btnSel"));
    EXPECT_EQ(colors().texts(), (QStringList{"255"})) << "nothing selected, nothing deleted";
}

TEST_F(OptionsPanelTest, EveryButtonPicksAndEachPickNeedsItsOwnSelectNew) {
    loadNumberedPicture();
    click("btnOpt");
    // By the numbering 1000 * y + x + 1 these picks give 2001, 2004 and 2. The last point lies
    // outside the 4 x 3 picture and gives 0, yet it still ends the pick and adds a row.
    const std::pair<Qt::MouseButton, QPoint> picks[] = {{Qt::LeftButton, {0, 2}},
                                                        {Qt::RightButton, {3, 2}},
                                                        {Qt::MiddleButton, {1, 0}},
                                                        {Qt::LeftButton, {-1, 5}}};
    for (const auto& [button, at] : picks) {
        click("btnSel");
        pressPreview(at, button);
    }
    EXPECT_EQ(colors().texts(), (QStringList{"255", "2001", "2004", "2", "0"}));
    pressPreview({1, 1});
    EXPECT_EQ(colors().count(), 5) << "a press without Select New adds nothing";
    expectState(State::OptionsOpen);
}

// On this system the right button asks for the picture's menu as it goes down, after the press
// itself: the press that picks a colour opens no menu, while a right press outside a pick does.
TEST_F(OptionsPanelTest, ARightButtonPickOpensNoMenu) {
    loadNumberedPicture();
    auto* menu = find<QMenu>("popPicture");
    const auto rightPress = [this](QPoint at) {
        QTest::mousePress(preview(), Qt::RightButton, {}, at);
        QContextMenuEvent ask(QContextMenuEvent::Mouse, at, preview()->mapToGlobal(at));
        // sendEvent returns only after the event is handled, so the menu request falls between
        // press and release.
        QApplication::sendEvent(preview(), &ask);
        QTest::mouseRelease(preview(), Qt::RightButton, {}, at);
    };
    click("btnOpt");
    click("btnSel");
    rightPress({3, 2});
    EXPECT_EQ(colors().texts(), (QStringList{"255", "2004"}));
    EXPECT_FALSE(menu->isVisible()) << "the pick took the press";
    expectState(State::OptionsOpen);

    // This Change is refused, with one item against two colours, and leaves the panel open for the
    // item that evens the counts.
    click("btnChange");
    addItem("7");
    click("btnChange");
    expectState(State::Normal);
    rightPress({1, 1});
    EXPECT_TRUE(menu->isVisible()) << "outside a pick the right button opens the menu";
    // An open popup takes mouse and keyboard input, so it is closed before the test ends.
    menu->hide();
}

// Escape, or a click on the status text "Select Color", ends a pick without a colour, also before
// any picture is loaded; outside a pick neither does anything.
TEST_F(OptionsPanelTest, APickCanBeEndedWithoutAColour) {
    const auto escape = [this] { QTest::keyClick(m_form.get(), Qt::Key_Escape); };
    const auto clickStatus = [this] {
        auto* bar = find<widgets::StatusBar>("statusbar");
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->panel(0)->geometry().center());
    };
    auto* bar = find<widgets::StatusBar>("statusbar");
    // The two lambdas have different types; std::function gives them a common one, so that one
    // loop can run both.
    for (const auto& end : {std::function<void()>(escape), std::function<void()>(clickStatus)}) {
        click("btnOpt");
        // Taken before the pick replaces the status text, since ending the pick has to bring this
        // very text back.
        const QString before = bar->panelText(0);
        click("btnSel");
        expectState(State::Picking);
        EXPECT_EQ(bar->panelText(0), "Select Color");
        end();
        expectState(State::OptionsOpen);
        EXPECT_EQ(bar->panelText(0), before) << "the pick's announcement is gone";
        EXPECT_EQ(colors().count(), 1) << "no colour added";
        pressPreview({1, 1});
        EXPECT_EQ(colors().count(), 1) << "the pick is over";
        // The lists still hold one row each, so Change is accepted. The second end() then runs in
        // Normal mode, where it must have no effect, and the next round starts from the same mode.
        click("btnChange");
        end();
        expectState(State::Normal);
    }
}

TEST_F(OptionsPanelTest, ChangeAcceptsEqualCountsAndRefusesOthersEveryTime) {
    click("btnOpt");
    // Two empty lists have equal counts, zero and zero, so Change accepts them and writes an empty
    // file.
    items().clear();
    colors().clear();
    click("btnChange");
    expectState(State::Normal);
    EXPECT_EQ(testsupport::ReadAll(m_dir.file("listId.txt")), "");

    click("btnOpt");
    addItem("1");
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Removing the file makes each attempt prove that it writes the file anew; otherwise the
        // first one's output would satisfy the later checks.
        std::filesystem::remove(m_dir.file("listId.txt"));
        click("btnChange");
        expectState(State::OptionsOpen);
        EXPECT_EQ(testsupport::ReadAll(m_dir.file("listId.txt")), "1\r\n");
    }
    EXPECT_EQ(m_dialogs.messages().size(), 3u);
}

TEST_F(OptionsPanelTest, PressesOnThePreviewOutsidePickingDoNothing) {
    loadNumberedPicture();
    // The first press comes in Normal mode and the second with the panel open, the two modes in
    // which no pick is running.
    pressPreview({1, 1});
    click("btnOpt");
    pressPreview({1, 1});
    EXPECT_EQ(colors().count(), 1);
}

TEST_F(OptionsPanelTest, ColourRowsArePaintedInTheirColourAlsoWhenSelected) {
    colors().clear();
    // Red is the lowest byte of a colour value: 255 is red, 65280 (255 * 256) green and 16711680
    // (255 * 65536) blue. 16777216 is one more than three bytes can hold, so its row keeps the
    // plain background, as does text that is no number.
    colors().addAll({"255", "65280", "not a colour", "16777216", "16711680"});
    click("btnOpt");
    colors().setCurrentRow(1);
    const QImage rows = colors().view->viewport()->grab().toImage();
    const int right = rows.width() - 5; // away from the index text at the left
    // Rows are 13 pixels high, so 6 more than the row's top is its middle line; row 2 is read at y
    // = 32.
    const auto at = [&](int row) { return QColor(rows.pixel(right, row * 13 + 6)); };
    EXPECT_EQ(at(0), QColor(255, 0, 0));
    EXPECT_EQ(at(1), QColor(0, 255, 0)) << "a selected row keeps its own colour";
    const QColor background = colors().view->palette().color(QPalette::Base);
    EXPECT_EQ(at(2), background);
    EXPECT_EQ(at(3), background);
    EXPECT_EQ(at(4), QColor(0, 0, 255));
    EXPECT_EQ(colors().rowRect(1).height(), 13);
}

// A large font makes the style's rows taller; both lists keep rows of 13 pixels and line up.
TEST_F(OptionsPanelTest, BothListsKeepRowsThirteenPixelsHigh) {
    click("btnOpt");
    for (QListView* list : {items().view, colors().view}) {
        QFont large = list->font();
        large.setPixelSize(24);
        list->setFont(large);
    }
    for (int row = 0; row < items().count(); ++row) {
        const QRect item = items().rowRect(row);
        EXPECT_EQ(item.height(), 13) << row;
        EXPECT_EQ(item.top(), colors().rowRect(row).top()) << row;
    }
}

// Random sequences of the panel's actions, checking the window's mode (normal, options open,
// picking) after every step and the list files after every "Change".
TEST_F(OptionsPanelTest, RandomActionSequencesKeepEveryModeConsistent) {
    loadNumberedPicture();
    // The fixed seed gives the same sequence in each run, so a failure at some step can be
    // reproduced.
    std::mt19937 random(20261216);
    State state = State::Normal;
    for (int step = 0; step < 2000; ++step) {
        // An action that the current mode doesn't offer is skipped, but the mode is still checked
        // after it. The preview press in case 4 runs in every mode.
        switch (random() % 7) {
        case 0:
            if (state == State::Normal) {
                click("btnOpt");
                state = State::OptionsOpen;
            }
            break;
        case 1:
            if (state == State::OptionsOpen) {
                addItem(QString::number(random() % 10000));
            }
            break;
        case 2:
            if (state == State::OptionsOpen) {
                // The list given a current row and the control given the focus are drawn
                // separately, so a delete may hit the other list or find nothing selected.
                const testsupport::ListControl list = random() % 2 ? items() : colors();
                if (list.count() > 0) {
                    list.setCurrentRow(static_cast<int>(random() % list.count()));
                }
                deleteWithFocusOn(random() % 2 ? static_cast<QWidget*>(list.view) : itemField());
            }
            break;
        case 3:
            if (state == State::OptionsOpen) {
                click("btnSel");
                state = State::Picking;
            }
            break;
        case 4: {
            const int before = colors().count();
            pressPreview({static_cast<int>(random() % 4), static_cast<int>(random() % 3)});
            // A press adds exactly one colour during a pick and none in the other modes.
            EXPECT_EQ(colors().count(), before + (state == State::Picking ? 1 : 0));
            if (state == State::Picking) {
                state = State::OptionsOpen;
            }
            break;
        }
        case 5:
            if (state == State::OptionsOpen) {
                click("btnChange");
                // Mirrors the form's rule in the model: equal counts close the panel, unequal ones
                // leave it open. The files are compared in both cases, as a refused Change saves
                // too.
                if (items().count() == colors().count()) {
                    state = State::Normal;
                }
                // Each row ends with a line break. Testing the count and not the joined text keeps
                // an empty list, which gives an empty file, apart from a list with one empty row,
                // which gives a lone line break.
                EXPECT_EQ(
                    testsupport::ReadAll(m_dir.file("listId.txt")),
                    (items().texts().join("\r\n") + (items().count() ? "\r\n" : "")).toStdString());
                EXPECT_EQ(testsupport::ReadAll(m_dir.file("ListColor.txt")),
                          (colors().texts().join("\r\n") + (colors().count() ? "\r\n" : ""))
                              .toStdString());
            }
            break;
        default:
            if (state == State::Normal) {
                click("btnOpt"); // reopen; a later Change closes it again
                state = State::OptionsOpen;
            }
            break;
        }
        expectState(state);
        // Stops at the first step that broke something, since the model and the window may
        // disagree from there on and later failures would only hide the cause.
        if (HasFailure()) {
            FAIL() << "at step " << step;
        }
    }
}

} // namespace
