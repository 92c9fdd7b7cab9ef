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

    std::string question(const std::string& name) const {
        return "The list file \"" + m_dir.file(name) +
               "\" was not read at start. Replace it with the list as it stands now?";
    }

    void expectQuestions(const std::vector<std::string>& names) const {
        ASSERT_EQ(m_dialogs.messages().size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto& box = m_dialogs.messages()[i];
            EXPECT_EQ(box.text.toStdString(), question(names[i]));
            EXPECT_EQ(box.caption, "Belmarra ");
            EXPECT_EQ(box.icon, widgets::MessageIcon::Question);
            EXPECT_EQ(box.buttons, widgets::MessageButtons::YesNo);
        }
    }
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
    expectQuestions({"listId.txt", "ListColor.txt"});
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
    expectQuestions({"listId.txt", "ListColor.txt"});
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), "4608\r\n");
    EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), "255\r\n") << "its own answer was No";
}

TEST_F(ListConsentTest, AMissingFileHoldsNothingToLoseAndIsNotAskedAbout) {
    makeUnreadable("listId.txt");
    start();
    m_form->close();
    expectQuestions({"listId.txt"});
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
    expectQuestions({"ListColor.txt"});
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
    expectQuestions({"ListColor.txt"});
    EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), "255\r\n");
    EXPECT_EQ(ReadAll(m_dir.file("listId.txt")), "7\r\n");
    m_dialogs.clear();
    testsupport::ListControl(find<QListView>("lstColor")).add("0");
    m_form->close();
    EXPECT_TRUE(m_dialogs.messages().empty());
    EXPECT_EQ(ReadAll(m_dir.file("ListColor.txt")), "255\r\n0\r\n");
}

} // namespace
