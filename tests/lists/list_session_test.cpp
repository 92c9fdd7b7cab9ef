#include "lists/list_session.h"

#include "lists/list_store.h"
#include "tests/support/temp_dir.h"

#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;

const std::string Items = lists::ItemListFileName;
const std::string Colors = lists::ColorListFileName;

// A list file as the session meets it at start. One that cannot be read is a folder in its place,
// since root reads any file whatever its permissions; before the save it gives way to the file
// "old" again, as when the cause is mended while the window is open.
enum class AtStart { Present, Unreadable, Missing };

struct SessionCase {
    const char* name;
    AtStart items;
    AtStart colors;
    bool itemsTaken;
    bool colorsTaken;
    std::vector<bool> answers;
    std::vector<std::string> asked; // the files the save asks about, in order
    std::string itemFile;           // after the save
    std::string colorFile;
};

void PrintTo(const SessionCase& c, std::ostream* os) {
    *os << c.name;
}

// A session over a fresh folder, which is both where the lists are read and where they are saved.
class ListSessionTest : public ::testing::TestWithParam<SessionCase> {
protected:
    void prepare(const std::string& name, AtStart state) {
        if (state == AtStart::Present) {
            WriteAll(m_dir.file(name), name == Items ? "7\r\n" : "255\r\n");
        } else if (state == AtStart::Unreadable) {
            fs::create_directory(m_dir.file(name));
        }
    }

    void mend(const std::string& name) {
        if (fs::is_directory(m_dir.file(name))) {
            fs::remove(m_dir.file(name));
            WriteAll(m_dir.file(name), "old\r\n");
        }
    }

    // Loads; gives whether the load completed.
    bool load() {
        try {
            m_session.load(
                {m_dir.dir(), m_dir.dir(), false}, [this](lists::LineList) { m_itemsTaken = true; },
                [this](lists::LineList) { m_colorsTaken = true; });
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    void save() {
        m_session.save(lists::LineList(lists::Lines{"1"}), lists::LineList(lists::Lines{"2"}),
                       [this](const std::string& path) {
                           m_asked.push_back(fs::path(path).filename().string());
                           const bool yes = !m_answers.empty() && m_answers.front();
                           if (!m_answers.empty()) {
                               m_answers.pop_front();
                           }
                           return yes;
                       });
    }

    TempDir m_dir;
    lists::ListSession m_session;
    bool m_itemsTaken = false;
    bool m_colorsTaken = false;
    std::deque<bool> m_answers;
    std::vector<std::string> m_asked;
};

TEST_P(ListSessionTest, ReplacesWhatWasReadAndAsksAboutTheRest) {
    const SessionCase& c = GetParam();
    prepare(Items, c.items);
    prepare(Colors, c.colors);
    EXPECT_EQ(load(), c.itemsTaken && c.colorsTaken);
    EXPECT_EQ(m_itemsTaken, c.itemsTaken);
    EXPECT_EQ(m_colorsTaken, c.colorsTaken);
    mend(Items);
    mend(Colors);
    m_answers.assign(c.answers.begin(), c.answers.end());
    save();
    EXPECT_EQ(m_asked, c.asked);
    EXPECT_EQ(ReadAll(m_dir.file(Items)), c.itemFile);
    EXPECT_EQ(ReadAll(m_dir.file(Colors)), c.colorFile);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListSessionTest,
    ::testing::Values(SessionCase{"BothReadAreReplacedWithoutAsking",
                                  AtStart::Present,
                                  AtStart::Present,
                                  true,
                                  true,
                                  {},
                                  {},
                                  "1\r\n",
                                  "2\r\n"},
                      SessionCase{"BothMissingAreWrittenWithoutAsking",
                                  AtStart::Missing,
                                  AtStart::Missing,
                                  true,
                                  true,
                                  {},
                                  {},
                                  "1\r\n",
                                  "2\r\n"},
                      // The item file failed, so the colour list was not read either.
                      SessionCase{"AnUnreadItemFileAsksAboutBothAndNoKeepsThem",
                                  AtStart::Unreadable,
                                  AtStart::Present,
                                  false,
                                  false,
                                  {false, false},
                                  {Items, Colors},
                                  "old\r\n",
                                  "255\r\n"},
                      SessionCase{"YesReplacesOnlyItsOwnFile",
                                  AtStart::Unreadable,
                                  AtStart::Present,
                                  false,
                                  false,
                                  {true, false},
                                  {Items, Colors},
                                  "1\r\n",
                                  "255\r\n"},
                      SessionCase{"AFileThatIsNotThereHoldsNothingToLose",
                                  AtStart::Unreadable,
                                  AtStart::Missing,
                                  false,
                                  false,
                                  {false},
                                  {Items},
                                  "old\r\n",
                                  "2\r\n"},
                      SessionCase{"AnUnreadColourFileLeavesTheItemListRead",
                                  AtStart::Present,
                                  AtStart::Unreadable,
                                  true,
                                  false,
                                  {true},
                                  {Colors},
                                  "1\r\n",
                                  "2\r\n"}),
    [](const auto& info) { return info.param.name; });

TEST(ListSession, TheFirstAnswerHoldsForEveryLaterSave) {
    TempDir dir;
    WriteAll(dir.file(Items), "7\r\n");
    fs::create_directory(dir.file(Colors));
    lists::ListSession session;
    EXPECT_THROW(session.load(
                     {dir.dir(), dir.dir(), false}, [](lists::LineList) {}, [](lists::LineList) {}),
                 std::runtime_error);
    fs::remove(dir.file(Colors));
    WriteAll(dir.file(Colors), "255\r\n");
    int questions = 0;
    const auto no = [&questions](const std::string&) {
        ++questions;
        return false;
    };
    const lists::LineList items(lists::Lines{"1"});
    const lists::LineList colors(lists::Lines{"2"});
    session.save(items, colors, no);
    session.save(items, colors, no);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(ReadAll(dir.file(Items)), "1\r\n");
    EXPECT_EQ(ReadAll(dir.file(Colors)), "255\r\n");
}

} // namespace
