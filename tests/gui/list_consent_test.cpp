#include "tests/gui/form_fixture.h"
#include "tests/gui/list_control.h"

#include "widgets/dialogs.h"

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

    // A question about the list file `name`: what is known of it, and what Yes would write.
    struct Question {
        std::string name;
        std::string known;
        std::string replacement;
    };

    static Question notRead(const std::string& name, const std::string& replacement) {
        return {name, "was not read at start.", replacement};
    }

    // A replacement that empties the file is offered with No as the answer to Enter.
    void expectQuestions(const std::vector<Question>& questions) const {
        ASSERT_EQ(m_dialogs.messages().size(), questions.size());
        for (std::size_t i = 0; i < questions.size(); ++i) {
            const Question& question = questions[i];
            const auto& box = m_dialogs.messages()[i];
            EXPECT_EQ(box.text.toStdString(), "The list file \"" + m_dir.file(question.name) +
                                                  "\" " + question.known + " Replace it with " +
                                                  question.replacement + "?");
            EXPECT_EQ(box.caption, "Belmarra ");
            EXPECT_EQ(box.icon, widgets::MessageIcon::Question);
            EXPECT_EQ(box.buttons, question.replacement == Empty
                                       ? widgets::MessageButtons::YesNoDefaultNo
                                       : widgets::MessageButtons::YesNo);
        }
    }

    static constexpr const char* Empty = "an empty list (0 lines)";
};

// The item file failed, so the colour list was not read either: closing asks about each file.
TEST_F(ListConsentTest, ClosingAfterAnUnreadItemFileAsksAboutBothFiles) {
    makeUnreadable("listId.txt");
    WriteAll(m_dir.file("ListColor.txt"), "255\r\n");
    start();
    mend("listId.txt", "4608\r\n");
    m_dialogs.setNextAnswer(widgets::DialogAnswer::No);
    m_dialogs.setNextAnswer(widgets::DialogAnswer::No);
    m_form->close();
    expectQuestions({notRead("listId.txt", Empty), notRead("ListColor.txt", Empty)});
    EXPECT_FALSE(m_form->isVisible()) << "No lets the window close";
    EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), "4608\r\n");
    EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), "255\r\n");
}

TEST_F(ListConsentTest, YesReplacesTheFileWithTheListAsItStands) {
    makeUnreadable("listId.txt");
    WriteAll(m_dir.file("ListColor.txt"), "255\r\n");
    start();
    mend("listId.txt", "old\r\n");
    testsupport::ListControl(find<QListView>("lstID")).add("4608");
    m_dialogs.setNextAnswer(widgets::DialogAnswer::Yes);
    m_dialogs.setNextAnswer(widgets::DialogAnswer::No);
    m_form->close();
    expectQuestions({notRead("listId.txt", "the list as it stands now (1 line)"),
                     notRead("ListColor.txt", Empty)});
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), "4608\r\n");
    EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), "255\r\n") << "its own answer was No";
}

TEST_F(ListConsentTest, AMissingFileHoldsNothingToLoseAndIsNotAskedAbout) {
    makeUnreadable("listId.txt");
    start();
    m_form->close();
    expectQuestions({notRead("listId.txt", Empty)});
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), "") << "the colour list stayed empty";
}

// Asked once: the answer at "Change" holds for every later save of the window.
TEST_F(ListConsentTest, ChangeAsksOnceAndNoKeepsTheFileToTheEnd) {
    WriteAll(m_dir.file("listId.txt"), "7\r\n");
    makeUnreadable("ListColor.txt");
    start();
    mend("ListColor.txt", "255\r\n");
    testsupport::ListControl(find<QListView>("lstID")).clear();
    m_dialogs.setNextAnswer(widgets::DialogAnswer::No);
    click("btnOpt");
    click("btnChange");
    expectQuestions({notRead("ListColor.txt", Empty)});
    EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), "") << "the other list is saved";
    EXPECT_TRUE(find<QWidget>("pnOpt")->isHidden()) << "Change goes on: both lists are empty";
    m_dialogs.clear();
    m_form->close();
    EXPECT_TRUE(m_dialogs.messages().empty());
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), "255\r\n");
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
    expectQuestions({notRead("ListColor.txt", "the list as it stands now (1 line)")});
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
                      "the list as it stands now (1 line)"}});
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
    expectQuestions({notRead("listId.txt", Empty)});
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
    expectQuestions(
        {{"ListColor.txt", "was changed by another program since this window read or saved it.",
          "the list as it stands now (1 line)"}});
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), "65280\r\n255\r\n");
    EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), "7\r\n");
}

} // namespace
