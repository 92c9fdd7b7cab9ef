#include "tests/gui/form_fixture.h"
#include "tests/gui/list_control.h"

#include "widgets/dialogs.h"
#include "widgets/status_bar.h"

#include <QListView>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadAll;
using testsupport::WriteAll;

// A list file that exists and cannot be read at start: a folder in its place, since root reads any
// file whatever its permissions. Before the save the folder gives way to a file again, as when
// the cause is mended while the window is open, so that what the save does to it shows.
class ListConsentTest : public testsupport::FormTest {
protected:
    void makeUnreadable(const std::string& name) { fs::create_directory(m_dir.file(name)); }

    void mend(const std::string& name, const std::string& bytes) {
        fs::remove(m_dir.file(name));
        WriteAll(m_dir.file(name), bytes);
    }

    // Creates the window over the files as they are now and forgets the start report.
    void start() {
        createForm();
        ASSERT_EQ(m_dialogs.messages().size(), 1u) << "the start report";
        m_dialogs.clear();
    }

    // A list file in doubt: what is known of it, and how many lines Yes would write.
    struct Question {
        std::string name;
        std::string known;
        std::size_t lines;
    };

    static Question notRead(const std::string& name, std::size_t lines) {
        return {name, "was not read at start.", lines};
    }

    static Question changed(const std::string& name, std::size_t lines) {
        return {name, "was changed by another program since this window read or saved it.", lines};
    }

    static std::string lineCount(std::size_t lines) {
        return std::to_string(lines) + (lines == 1 ? " line" : " lines");
    }

    // One box a question, each about one file.
    void expectQuestions(const std::vector<Question>& questions) const {
        ASSERT_EQ(m_dialogs.messages().size(), questions.size());
        for (std::size_t i = 0; i < questions.size(); ++i) {
            const Question& question = questions[i];
            expectBox(i,
                      "The list file \"" + m_dir.file(question.name) + "\" " + question.known +
                          " Replace it with " +
                          (question.lines == 0
                               ? std::string("an empty list (0 lines)")
                               : "the list as it stands now (" + lineCount(question.lines) + ")") +
                          "?",
                      question.lines == 0);
        }
    }

    // One box that asks about several files of the table at once.
    void expectTableQuestion(const std::vector<Question>& files) const {
        ASSERT_EQ(m_dialogs.messages().size(), 1u);
        std::string text;
        std::string counts;
        bool empties = false;
        for (const Question& file : files) {
            text += "The list file \"" + m_dir.file(file.name) + "\" " + file.known + " ";
            counts += (counts.empty() ? "" : ", ") + file.name + ": " +
                      (file.lines == 0 ? std::string("an empty list") : lineCount(file.lines));
            empties = empties || file.lines == 0;
        }
        expectBox(0, text + "Replace them with the lists as they stand now (" + counts + ")?",
                  empties);
    }

    // A replacement that empties a file is offered with No as the answer to Enter.
    void expectBox(std::size_t index, const std::string& text, bool empties) const {
        const auto& box = m_dialogs.messages()[index];
        EXPECT_EQ(box.text.toStdString(), text);
        EXPECT_EQ(box.caption, "Belmarra ");
        EXPECT_EQ(box.icon, widgets::MessageIcon::Question);
        EXPECT_EQ(box.buttons, empties ? widgets::MessageButtons::YesNoDefaultNo
                                       : widgets::MessageButtons::YesNo);
    }

    testsupport::ListControl items() { return testsupport::ListControl(find<QListView>("lstID")); }
    testsupport::ListControl colors() {
        return testsupport::ListControl(find<QListView>("lstColor"));
    }
    QString status() { return find<widgets::StatusBar>("statusbar")->panelText(0); }
};

// The item file failed, so the colour list was not read either: closing asks about both files, in
// one question, as they are one table.
TEST_F(ListConsentTest, ClosingAfterAnUnreadItemFileAsksAboutBothFiles) {
    makeUnreadable("listId.txt");
    WriteAll(m_dir.file("ListColor.txt"), "255\r\n");
    start();
    mend("listId.txt", "4608\r\n");
    m_dialogs.setNextAnswer(widgets::DialogAnswer::No);
    m_form->close();
    expectTableQuestion({notRead("listId.txt", 0), notRead("ListColor.txt", 0)});
    EXPECT_FALSE(m_form->isVisible()) << "No lets the window close";
    EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), "4608\r\n");
    EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), "255\r\n");
}

TEST_F(ListConsentTest, YesReplacesTheTableWithTheListsAsTheyStand) {
    makeUnreadable("listId.txt");
    WriteAll(m_dir.file("ListColor.txt"), "255\r\n");
    start();
    mend("listId.txt", "old\r\n");
    items().add("4608");
    m_dialogs.setNextAnswer(widgets::DialogAnswer::Yes);
    m_form->close();
    expectTableQuestion({notRead("listId.txt", 1), notRead("ListColor.txt", 0)});
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), "4608\r\n");
    EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), "");
}

TEST_F(ListConsentTest, AMissingFileHoldsNothingToLoseAndIsNotAskedAbout) {
    makeUnreadable("listId.txt");
    start();
    m_form->close();
    expectQuestions({notRead("listId.txt", 0)});
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_FALSE(fs::exists(m_dir.file("ListColor.txt"))) << "No saves none of the table";
}

// No at "Change" keeps the whole table as it is for that save only: Change does not go on as if
// the lists were saved, and every later save asks again.
TEST_F(ListConsentTest, NoAtChangeKeepsTheTableAndTheNextSaveAsksAgain) {
    WriteAll(m_dir.file("listId.txt"), "7\r\n");
    makeUnreadable("ListColor.txt");
    start();
    mend("ListColor.txt", "255\r\n");
    items().clear();
    m_dialogs.setNextAnswer(widgets::DialogAnswer::No);
    click("btnOpt");
    click("btnChange");
    expectQuestions({notRead("ListColor.txt", 0)});
    EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), "7\r\n") << "No saves none of the table";
    EXPECT_FALSE(find<QWidget>("pnOpt")->isHidden()) << "the lists are not saved";
    m_dialogs.clear();
    m_dialogs.setNextAnswer(widgets::DialogAnswer::No);
    m_form->close();
    expectQuestions({notRead("ListColor.txt", 0)});
    EXPECT_FALSE(m_form->isVisible()) << "No at Close lets the window close";
    EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), "7\r\n");
    EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), "255\r\n");
}

// After No to a file changed by another program, a pair added later is not lost without a word:
// Change asks again and claims no success, and Close asks before the edits are dropped.
TEST_F(ListConsentTest, EditsAfterANoAreAskedAboutAtEverySave) {
    WriteAll(m_dir.file("listId.txt"), "7\r\n");
    WriteAll(m_dir.file("ListColor.txt"), "255\r\n");
    createForm();
    WriteAll(m_dir.file("ListColor.txt"), "65280\r\n");
    click("btnOpt");
    const QString before = status();
    m_dialogs.setNextAnswer(widgets::DialogAnswer::No);
    click("btnChange");
    expectQuestions({changed("ListColor.txt", 1)});
    items().add("4608");
    colors().add("13369395");
    m_dialogs.clear();
    m_dialogs.setNextAnswer(widgets::DialogAnswer::No);
    click("btnChange");
    expectQuestions({changed("ListColor.txt", 2)});
    EXPECT_EQ(status(), before) << "no \"Good luck\" for lists that were not saved";
    EXPECT_FALSE(find<QWidget>("pnOpt")->isHidden());
    EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), "7\r\n");
    EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), "65280\r\n");
    m_dialogs.clear();
    m_dialogs.setNextAnswer(widgets::DialogAnswer::Yes);
    m_form->close();
    expectQuestions({changed("ListColor.txt", 2)});
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), "7\r\n4608\r\n");
    EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), "255\r\n13369395\r\n");
}

// Another program wrote a table of its own: the window asks once for both files, and while the
// question is up, and after either answer, the disk holds one whole table.
TEST_F(ListConsentTest, ATableChangedByAnotherProgramIsAskedAboutOnceAndWrittenWhole) {
    const std::string fiveItems = "1\r\n2\r\n3\r\n4\r\n5\r\n";
    const std::string fiveColors = "11\r\n12\r\n13\r\n14\r\n15\r\n";
    const std::string sevenItems = "21\r\n22\r\n23\r\n24\r\n25\r\n26\r\n27\r\n";
    const std::string sevenColors = "31\r\n32\r\n33\r\n34\r\n35\r\n36\r\n37\r\n";
    for (const auto answer : {widgets::DialogAnswer::Yes, widgets::DialogAnswer::No}) {
        SCOPED_TRACE(answer == widgets::DialogAnswer::Yes ? "Yes" : "No");
        WriteAll(m_dir.file("listId.txt"), fiveItems);
        WriteAll(m_dir.file("ListColor.txt"), fiveColors);
        createForm();
        m_dialogs.clear();
        WriteAll(m_dir.file("listId.txt"), sevenItems);
        WriteAll(m_dir.file("ListColor.txt"), sevenColors);
        std::vector<std::string> seen;
        m_dialogs.setWhileMessageShown([&](const auto&) {
            seen.push_back(ReadAll(m_dir.file("listId.txt")));
            seen.push_back(ReadAll(m_dir.file("ListColor.txt")));
        });
        m_dialogs.setNextAnswer(answer);
        m_form->close();
        m_dialogs.setWhileMessageShown({});
        expectTableQuestion({changed("listId.txt", 5), changed("ListColor.txt", 5)});
        EXPECT_EQ(seen, (std::vector<std::string>{sevenItems, sevenColors}));
        const bool yes = answer == widgets::DialogAnswer::Yes;
        EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), yes ? fiveItems : sevenItems);
        EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), yes ? fiveColors : sevenColors);
    }
}

// A second window that closes without an edit writes nothing, so the first one sees no change.
TEST_F(ListConsentTest, AWindowWithoutEditsLeavesTheFilesToTheOthers) {
    WriteAll(m_dir.file("listId.txt"), "7\r\n");
    WriteAll(m_dir.file("ListColor.txt"), "255\r\n");
    createForm();
    const auto written = fs::last_write_time(m_dir.file("listId.txt"));
    {
        testsupport::ScriptedDialogs dialogs;
        app::MainWindow second(dialogs, m_dir.dir());
        second.show();
        second.close();
        EXPECT_TRUE(dialogs.messages().empty());
    }
    EXPECT_EQ(fs::last_write_time(m_dir.file("listId.txt")), written) << "not written again";
    items().add("4608");
    colors().add("65280");
    m_form->close();
    EXPECT_TRUE(m_dialogs.messages().empty());
    EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), "7\r\n4608\r\n");
}

TEST_F(ListConsentTest, ChangeWithYesSavesTheListFromThenOn) {
    WriteAll(m_dir.file("listId.txt"), "7\r\n");
    makeUnreadable("ListColor.txt");
    start();
    mend("ListColor.txt", "old\r\n");
    testsupport::ListControl(find<QListView>("lstColor")).add("255");
    m_dialogs.setNextAnswer(widgets::DialogAnswer::Yes);
    click("btnOpt");
    click("btnChange");
    expectQuestions({notRead("ListColor.txt", 1)});
    EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), "255\r\n");
    EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), "7\r\n");
    m_dialogs.clear();
    testsupport::ListControl(find<QListView>("lstColor")).add("0");
    m_form->close();
    EXPECT_TRUE(m_dialogs.messages().empty());
    EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), "255\r\n0\r\n");
}

// A list saved as UTF-16 is read up to its first byte 0: writing that back would shorten the
// file without a word, so the window asks first.
TEST_F(ListConsentTest, AListReadOnlyInPartIsAskedAboutAndNoKeepsIt) {
    const std::string utf16("1\0"
                            "2\0\r\0\n\0"
                            "3\0"
                            "4\0\r\0\n\0"
                            "5\0\r\0",
                            18);
    WriteAll(m_dir.file("listId.txt"), utf16);
    WriteAll(m_dir.file("ListColor.txt"), "255\r\n");
    createForm();
    m_form->close();
    expectQuestions({{"listId.txt",
                      "was read at start only up to a byte 0 in it; what follows is not in the "
                      "list.",
                      1}});
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), utf16);
}

// "Yes" that cannot be carried out (the file stays a folder, which no list replaces) must not
// trap the window: the next Close asks again, and "No" lets it close.
TEST_F(ListConsentTest, AFailedYesIsAskedAgainAtTheNextClose) {
    makeUnreadable("listId.txt");
    start();
    m_dialogs.setNextAnswer(widgets::DialogAnswer::Yes);
    m_form->close();
    ASSERT_EQ(m_dialogs.messages().size(), 2u);
    EXPECT_EQ(m_dialogs.messages()[1].icon, widgets::MessageIcon::Critical) << "the failure";
    EXPECT_TRUE(m_form->isVisible());
    m_dialogs.clear();
    m_dialogs.setNextAnswer(widgets::DialogAnswer::No);
    m_form->close();
    expectQuestions({notRead("listId.txt", 0)});
    EXPECT_FALSE(m_form->isVisible());
}

// Another program (the converter's palette import, another window) replaced a list file while the
// window was open: closing asks before its change is lost.
TEST_F(ListConsentTest, AFileChangedByAnotherProgramIsAskedAboutAtClose) {
    WriteAll(m_dir.file("listId.txt"), "7\r\n");
    WriteAll(m_dir.file("ListColor.txt"), "255\r\n");
    createForm();
    WriteAll(m_dir.file("ListColor.txt"), "65280\r\n255\r\n");
    m_form->close();
    expectQuestions({changed("ListColor.txt", 1)});
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), "65280\r\n255\r\n");
    EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), "7\r\n");
}

} // namespace
