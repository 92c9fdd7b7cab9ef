/*
 * Presses keyboard shortcuts in the main window and checks that they act like the command buttons.
 * The effects are read from the scripted dialogs, which record open, save and message requests,
 * and from the state of the window. A parameterized suite tries fixed keys with the button bar
 * enabled and disabled; other tests take the platform's own bindings and Enter in the item field.
 * Shortcuts need an active window, so a window created anew has to be activated again.
 */
#include "tests/gui/form_fixture.h"
#include "tests/gui/list_control.h"

#include <QLineEdit>
#include <QListView>
#include <functional>

namespace {

using testsupport::FormTest;

class CommandKeysTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        m_form->activateWindow();
        // FormTest waits only until the window is exposed, which does not make it active. If this
        // fails, GoogleTest skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    void press(QKeyCombination key) {
        QTest::keyClick(m_form.get(), key.key(), key.keyboardModifiers());
    }

    // A fixed order of buttons lets two snapshots be compared as lists.
    QStringList captions() {
        QStringList all;
        for (const char* name : {"btnLoad", "btnMount", "btnOpt", "btnSave", "btnClose"}) {
            all << find<QPushButton>(name)->text();
        }
        return all;
    }
};

struct KeyCase {
    const char* name;
    QKeyCombination key;
    // What the button's click leaves behind, seen through the dialogs and the window.
    std::function<bool(const testsupport::ScriptedDialogs&, const QWidget&)> done;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class CommandKey : public CommandKeysTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(CommandKey, DoesWhatItsButtonDoesAndNothingWhileTheButtonIsDisabled) {
    const KeyCase& c = GetParam();
    const QStringList before = captions();
    press(c.key);
    EXPECT_TRUE(c.done(m_dialogs, *m_form));
    // This works after Ctrl+Q too: closing hides the window, while m_form still owns it and its
    // buttons.
    EXPECT_EQ(captions(), before) << "the captions stay as they are";

    // With the options panel open the button bar is disabled, and so is the key.
    createForm();
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    // Drops what the first press recorded, so the checks below count the second press alone.
    m_dialogs.clear();
    click("btnOpt");
    press(c.key);
    // Each of the four checks answers one key: open requests for Ctrl+O, save requests for Ctrl+S,
    // messages for F5 and visibility for Ctrl+Q.
    EXPECT_TRUE(m_dialogs.openRequests().empty());
    EXPECT_TRUE(m_dialogs.saveRequests().empty());
    EXPECT_TRUE(m_dialogs.messages().empty());
    EXPECT_TRUE(m_form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Window, CommandKey,
    testing::Values(
        KeyCase{
            "CtrlOLoads", Qt::ControlModifier | Qt::Key_O,
            [](const auto& dialogs, const QWidget&) { return dialogs.openRequests().size() == 1; }},
        KeyCase{"F5Starts", QKeyCombination(Qt::Key_F5),
                [](const auto& dialogs, const QWidget&) {
                    // The size is tested first because front() needs an element. No picture is
                    // loaded in this test, so starting can only lead to the message.
                    return dialogs.messages().size() == 1 &&
                           dialogs.messages().front().text.startsWith("There is no picture");
                }},
        KeyCase{
            "CtrlSSaves", Qt::ControlModifier | Qt::Key_S,
            [](const auto& dialogs, const QWidget&) { return dialogs.saveRequests().size() == 1; }},
        KeyCase{"CtrlQCloses", Qt::ControlModifier | Qt::Key_Q,
                [](const auto&, const QWidget& window) { return !window.isVisible(); }}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(CommandKeysTest, ThePlatformsStandardKeysDoTheSame) {
    // The bindings differ between platforms; clearing before each press makes every key prove
    // itself with exactly one request.
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Open)) {
        m_dialogs.clear();
        press(key[0]);
        EXPECT_EQ(m_dialogs.openRequests().size(), 1u) << key.toString().toStdString();
    }
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Save)) {
        m_dialogs.clear();
        press(key[0]);
        EXPECT_EQ(m_dialogs.saveRequests().size(), 1u) << key.toString().toStdString();
    }
    const QList<QKeySequence> preferences = QKeySequence::keyBindings(QKeySequence::Preferences);
    // Some platforms bind no key to Preferences, and front() must not be called on an empty list.
    if (!preferences.isEmpty()) {
        press(preferences.front()[0]);
        EXPECT_TRUE(find<QWidget>("pnOpt")->isVisible());
    }
}

TEST_F(CommandKeysTest, EnterInTheItemFieldAdds) {
    click("btnOpt");
    const testsupport::ListControl items(find<QListView>("lstID"));
    const int before = items.count();
    auto* field = find<QLineEdit>("txtID");
    field->setFocus();
    // The letter is dropped, which leaves "123".
    QTest::keyClicks(field, "12a3");
    QTest::keyClick(field, Qt::Key_Return);
    // Return is the main key and Enter the one on the keypad. The second press adds "123" again,
    // so the field keeps its text and equal items are accepted.
    QTest::keyClick(field, Qt::Key_Enter);
    ASSERT_EQ(items.count(), before + 2);
    EXPECT_EQ(items.text(before), "123");
    EXPECT_EQ(items.text(before + 1), "123");
}

} // namespace
