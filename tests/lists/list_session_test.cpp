/*
 * Takes list sessions through a load, a change on disk and a save, and checks what is replaced,
 * what the user is asked and what stays. Load hands each list to a callback and throws when a file
 * cannot be read; save puts the files it has doubts about into one question, and the answer holds
 * for the whole table. Cases load before they save, since the load settles what the session knows
 * of the files. The parameterised cases combine states of the item and colour files; the others
 * cover repeated saves, failed writes, the lock, and the name and variant lists.
 */
#include "lists/list_session.h"

#include "lists/list_store.h"
#include "tests/support/temp_dir.h"
#include "util/file_lock.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <future>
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
using Doubt = lists::ListSession::Doubt;

// A list file as the session meets it at start, and what becomes of it before the save. One that
// cannot be read is a folder in its place, since root reads any file whatever its permissions;
// before the save it gives way to the file "old" again, as when the cause is mended while the
// window is open. RewrittenLater writes the same bytes again, as another window saving lists it
// did not change would.
enum class AtStart {
    Present,
    Unreadable,
    Missing,
    // Readable, but a byte 0 ends the lines early, so a save would drop what follows it.
    ReadShort,
    ChangedLater,
    // Not there at the load but there at the save, which is asked about as Changed and not as
    // NotRead.
    CreatedLater,
    RewrittenLater
};

// One file of a question, cut down to what the cases compare. The name is without its folder,
// which is a temporary one.
struct Asked {
    std::string name;
    Doubt doubt;
    // Lets EXPECT_EQ compare whole vectors, so the number and the order of the files count too.
    bool operator==(const Asked&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison fails; without
// it the failure would show the struct as raw bytes.
void PrintTo(const Asked& asked, std::ostream* os) {
    *os << asked.name << " (doubt " << static_cast<int>(asked.doubt) << ")";
}

struct SessionCase {
    const char* name;
    AtStart items;
    AtStart colors;
    // Whether the load got as far as the callback for this list. The load as a whole is expected
    // to succeed when both flags are true.
    bool itemsTaken;
    bool colorsTaken;
    // Given out in turn, one for each question and not one for each file.
    std::vector<bool> answers;
    std::vector<Asked> asked; // what the save's one question asks about, in order
    // The exact bytes. For a file that was never there and is not written, the expected text is
    // empty.
    std::string itemFile;     // after the save
    std::string colorFile;
};

void PrintTo(const SessionCase& c, std::ostream* os) {
    *os << c.name;
}

// A session over a fresh folder, which is both where the lists are read and where they are saved.
class ListSessionTest : public ::testing::TestWithParam<SessionCase> {
protected:
    // Puts one file into its state before the load. Items get "7" and colours "255", which differ
    // from the "1" and "2" that save() writes by default, so a kept file can be told from a
    // replaced one.
    void prepare(const std::string& name, AtStart state) {
        const std::string path = m_dir.file(name);
        switch (state) {
        case AtStart::Present:
        case AtStart::ChangedLater:
        case AtStart::RewrittenLater:
            WriteAll(path, name == Items ? "7\r\n" : "255\r\n");
            break;
        case AtStart::Unreadable:
            fs::create_directory(path);
            break;
        case AtStart::ReadShort:
            // The length has to be given: without it the string would end at the first byte 0,
            // after "7\r\n", and the file would have nothing behind its lines to lose.
            WriteAll(path, std::string("7\r\n\0\0x\r\n", 8)); // a list saved as UTF-16 stops early
            break;
        case AtStart::Missing:
        case AtStart::CreatedLater:
            break;
        }
    }

    // What happens to the file while the window is open.
    void meanwhile(const std::string& name, AtStart state) {
        // Belongs between load() and save(). Present, Missing and ReadShort have no branch below,
        // so those files stay as prepare() left them.
        const std::string path = m_dir.file(name);
        if (state == AtStart::Unreadable) {
            fs::remove(path);
            WriteAll(path, "old\r\n");
        } else if (state == AtStart::ChangedLater || state == AtStart::CreatedLater) {
            WriteAll(path, "other\r\n"); // as another program saving the list
        } else if (state == AtStart::RewrittenLater) {
            // The result is a new file with the old bytes and a later time. A session that went by
            // the time or the identity of the file would call this a change, though there is
            // nothing to lose.
            const std::string bytes = ReadAll(path);
            fs::remove(path);
            WriteAll(path, bytes);
            // The hour makes the time differ for certain, even where both writes fall within one
            // tick of the file system's clock.
            fs::last_write_time(path, fs::last_write_time(path) + std::chrono::hours(1));
        }
    }

    // Loads; gives whether the load completed.
    bool load() {
        // The one folder is given both for reading and for saving. The callbacks note that they
        // were called and drop the list, and a failed load becomes false, so that a case can go on
        // to save after it.
        try {
            m_session.load(
                {m_dir.dir(), m_dir.dir(), false}, [this](lists::LineList) { m_itemsTaken = true; },
                [this](lists::LineList) { m_colorsTaken = true; });
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    // Saves and records the question, if one comes. The counter and both vectors grow over all
    // saves of a case and are not cleared in between, so later checks see the earlier questions
    // too.
    void save(const lists::Lines& items = {"1"}, const lists::Lines& colors = {"2"}) {
        m_session.save(
            lists::LineList(items), lists::LineList(colors),
            [this](const lists::ListSession::Question& question) {
                ++m_questions;
                for (const auto& file : question.files) {
                    m_asked.push_back({fs::path(file.path).filename().string(), file.doubt});
                    m_askedLines.push_back(file.lines);
                }
                // One answer serves the whole question, however many files it lists. When no
                // answer is left it is No, so a question that a case did not plan for keeps the
                // files as they are.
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
    int m_questions = 0;
    std::vector<Asked> m_asked;
    std::vector<std::size_t> m_askedLines;

    // Sorted, because directory_iterator gives its entries in no set order; an expected list has
    // to be in sorted order as well.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_P(ListSessionTest, ReplacesWhatItKnowsAndAsksAboutTheRest) {
    const SessionCase& c = GetParam();
    prepare(Items, c.items);
    prepare(Colors, c.colors);
    // The item file is read first. When it fails, the colour callback is not called either; when
    // the colour file fails, the items have already been taken.
    EXPECT_EQ(load(), c.itemsTaken && c.colorsTaken);
    EXPECT_EQ(m_itemsTaken, c.itemsTaken);
    EXPECT_EQ(m_colorsTaken, c.colorsTaken);
    // Both changes are made after the load and before the save, so the session can learn of them
    // only by looking at the files again.
    meanwhile(Items, c.items);
    meanwhile(Colors, c.colors);
    m_answers.assign(c.answers.begin(), c.answers.end());
    save();
    EXPECT_EQ(m_questions, c.asked.empty() ? 0 : 1) << "one question for the whole table";
    EXPECT_EQ(m_asked, c.asked);
    EXPECT_EQ(ReadAll(m_dir.file(Items)), c.itemFile);
    EXPECT_EQ(ReadAll(m_dir.file(Colors)), c.colorFile);
}

// The same eight bytes that prepare() writes for ReadShort. After a No the part behind the zeros
// must still be there, so the whole string is compared.
const std::string Short("7\r\n\0\0x\r\n", 8);

// As an example, AFileChangedByAnotherProgramIsAskedAbout starts with items "7" and colours "255",
// and both are read. Then the item file becomes "other". The save asks about the items alone and
// gets a No, so the items stay "other" and the colours stay "255", although the colours were not
// in doubt.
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
                                  {false},
                                  {{Items, Doubt::NotRead}, {Colors, Doubt::NotRead}},
                                  "old\r\n",
                                  "255\r\n"},
                      SessionCase{"YesReplacesTheWholeTable",
                                  AtStart::Unreadable,
                                  AtStart::Present,
                                  false,
                                  false,
                                  {true},
                                  {{Items, Doubt::NotRead}, {Colors, Doubt::NotRead}},
                                  "1\r\n",
                                  "2\r\n"},
                      SessionCase{"AFileThatIsNotThereHoldsNothingToLose",
                                  AtStart::Unreadable,
                                  AtStart::Missing,
                                  false,
                                  false,
                                  {false},
                                  {{Items, Doubt::NotRead}},
                                  "old\r\n",
                                  ""},
                      SessionCase{"AnUnreadColourFileLeavesTheItemListRead",
                                  AtStart::Present,
                                  AtStart::Unreadable,
                                  true,
                                  false,
                                  {true},
                                  {{Colors, Doubt::NotRead}},
                                  "1\r\n",
                                  "2\r\n"},
                      SessionCase{"AListReadOnlyUpToAByteZeroIsAskedAbout",
                                  AtStart::ReadShort,
                                  AtStart::Present,
                                  true,
                                  true,
                                  {false},
                                  {{Items, Doubt::ReadShort}},
                                  Short,
                                  "255\r\n"},
                      SessionCase{"YesReplacesAListReadShort",
                                  AtStart::Present,
                                  AtStart::ReadShort,
                                  true,
                                  true,
                                  {true},
                                  {{Colors, Doubt::ReadShort}},
                                  "1\r\n",
                                  "2\r\n"},
                      SessionCase{"AFileChangedByAnotherProgramIsAskedAbout",
                                  AtStart::ChangedLater,
                                  AtStart::Present,
                                  true,
                                  true,
                                  {false},
                                  {{Items, Doubt::Changed}},
                                  "other\r\n",
                                  "255\r\n"},
                      SessionCase{"AFileCreatedByAnotherProgramIsAskedAbout",
                                  AtStart::Present,
                                  AtStart::CreatedLater,
                                  true,
                                  true,
                                  {false},
                                  {{Colors, Doubt::Changed}},
                                  "7\r\n",
                                  "other\r\n"},
                      SessionCase{"YesReplacesAFileChangedMeanwhile",
                                  AtStart::ChangedLater,
                                  AtStart::ChangedLater,
                                  true,
                                  true,
                                  {true},
                                  {{Items, Doubt::Changed}, {Colors, Doubt::Changed}},
                                  "1\r\n",
                                  "2\r\n"},
                      SessionCase{"TheSameBytesWrittenAgainAreNoChange",
                                  AtStart::RewrittenLater,
                                  AtStart::RewrittenLater,
                                  true,
                                  true,
                                  {},
                                  {},
                                  "1\r\n",
                                  "2\r\n"}),
    [](const auto& info) { return info.param.name; });

// The session's own saves do not count as changes; a change after one of them does.
TEST_F(ListSessionTest, AsksAboutAChangeSinceItsOwnLastSave) {
    // A TEST_F on the parameterised fixture runs without a parameter, so neither this case nor the
    // TEST_F cases below may call GetParam().
    prepare(Items, AtStart::Present);
    prepare(Colors, AtStart::Present);
    ASSERT_TRUE(load());
    save();
    // The first save turned "7" into "1". The second one must measure the file against that "1"
    // and not against the "7" from the load, or it would take its own work for another program's.
    save();
    EXPECT_TRUE(m_asked.empty());
    WriteAll(m_dir.file(Colors), "65280\r\n255\r\n");
    // No answer is queued, so the question gets a No.
    save({"5"}, {"3"});
    EXPECT_EQ(m_asked, (std::vector<Asked>{{Colors, Doubt::Changed}}));
    EXPECT_EQ(ReadAll(m_dir.file(Colors)), "65280\r\n255\r\n") << "No keeps the other program's";
    EXPECT_EQ(ReadAll(m_dir.file(Items)), "1\r\n") << "and the table it belongs to";
    // The refused save did not make the other program's bytes known to the session, so the same
    // file is in doubt again. This time the Yes replaces both files.
    m_answers = {true};
    save({"5"}, {"4"});
    EXPECT_EQ(m_questions, 2) << "No holds for its own save only";
    EXPECT_EQ(ReadAll(m_dir.file(Items)), "5\r\n");
    EXPECT_EQ(ReadAll(m_dir.file(Colors)), "4\r\n");
}

// A second window that closes without an edit leaves the files as they are, so the first one
// sees no change by another program.
TEST_F(ListSessionTest, ASaveThatWouldWriteTheSameBytesLeavesTheFilesAlone) {
    prepare(Items, AtStart::Present);
    prepare(Colors, AtStart::Present);
    ASSERT_TRUE(load());
    // The stamp is kept because the bytes could not show the difference: they would be equal even
    // if the file had been written again.
    const lists::FileStamp before = lists::StampOf(m_dir.file(Items));
    lists::ListSession other;
    other.load(
        {m_dir.dir(), m_dir.dir(), false}, [](lists::LineList) {}, [](lists::LineList) {});
    // These lists are what the disk already holds, "7\r\n" and "255\r\n". The save has nothing to
    // write and still returns true.
    EXPECT_TRUE(other.save(lists::LineList(lists::Lines{"7"}), lists::LineList(lists::Lines{"255"}),
                           [](const auto&) {
                               ADD_FAILURE() << "nothing in doubt";
                               return false;
                           }));
    EXPECT_EQ(lists::StampOf(m_dir.file(Items)), before) << "not written again";
    // The first session still knows the files as they are, since the other one did not touch them,
    // so its own edit goes through without a question.
    save({"7", "8"}, {"255", "65280"});
    EXPECT_EQ(m_questions, 0);
    EXPECT_EQ(ReadAll(m_dir.file(Items)), "7\r\n8\r\n");
}

// While the question is open, and after any answer, the disk holds one table: the new files all
// replace the old ones only after the answer.
TEST_F(ListSessionTest, TheTableIsReplacedWholeAfterTheQuestion) {
    prepare(Items, AtStart::ChangedLater);
    prepare(Colors, AtStart::Present);
    ASSERT_TRUE(load());
    // Puts the item file in doubt. Without that no question would come, and the callback that
    // looks at the disk would not run.
    meanwhile(Items, AtStart::ChangedLater);
    std::vector<std::string> seen;
    EXPECT_TRUE(m_session.save(lists::LineList(lists::Lines{"1", "2"}),
                               lists::LineList(lists::Lines{"3", "4"}), [&](const auto&) {
                                   // Read from inside the callback, while the save waits for its
                                   // answer. The item file must still hold the other program's
                                   // line and the colour file its old one, with neither new list
                                   // in place.
                                   seen = {ReadAll(m_dir.file(Items)), ReadAll(m_dir.file(Colors))};
                                   return true;
                               }));
    EXPECT_EQ(seen, (std::vector<std::string>{"other\r\n", "255\r\n"}));
    EXPECT_EQ(ReadAll(m_dir.file(Items)), "1\r\n2\r\n");
    EXPECT_EQ(ReadAll(m_dir.file(Colors)), "3\r\n4\r\n");
}

// A file that cannot be replaced (a folder stays in its place) fails the save before any other
// file of the table is replaced.
TEST_F(ListSessionTest, AFailedReplaceLeavesTheWholeTableAsItWas) {
    prepare(Items, AtStart::Present);
    // No meanwhile() follows, so the folder is still in the colour file's place when the save
    // tries to replace it.
    prepare(Colors, AtStart::Unreadable);
    ASSERT_FALSE(load());
    m_answers = {true};
    EXPECT_THROW(save({"1"}, {"2"}), std::runtime_error);
    // The item file could have been replaced by itself. It keeps "7" because a new item list
    // beside an old colour list would be a mixed table.
    EXPECT_EQ(ReadAll(m_dir.file(Items)), "7\r\n");
    // The lock file is expected to stay behind in the folder; any further name would be a leftover
    // of the failed save.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{Colors, Items, lists::ListLockFileName}))
        << "no temporary file is left";
}

// The question says how many lines each file would get, so that an empty replacement shows.
TEST_F(ListSessionTest, TheQuestionNamesTheLinesTheFileWouldGet) {
    prepare(Items, AtStart::Unreadable);
    prepare(Colors, AtStart::Present);
    ASSERT_FALSE(load());
    meanwhile(Items, AtStart::Unreadable);
    // The counts come from the lists passed in, 0 and 3, and not from the files on disk, which
    // hold one line each. With no answer queued, nothing is written.
    save({}, {"1", "2", "3"});
    EXPECT_EQ(m_askedLines, (std::vector<std::size_t>{0, 3}));
}

// A "Yes" whose write fails is not taken as the answer for later saves: the next save asks again,
// so that "No" can still end the session.
TEST_F(ListSessionTest, AFailedReplaceIsAskedAboutAgain) {
    prepare(Items, AtStart::Unreadable); // stays a folder, which no list can replace
    prepare(Colors, AtStart::Present);
    ASSERT_FALSE(load());
    m_answers = {true};
    // The Yes is used up here: the question is answered first, and the write fails on the folder
    // afterwards.
    EXPECT_THROW(save(), std::runtime_error);
    EXPECT_EQ(ReadAll(m_dir.file(Colors)), "255\r\n") << "replaced with its table or not at all";
    m_answers = {false};
    // Has to be checked before the second save, which adds to the same counters. So far there was
    // one question that listed two files.
    EXPECT_TRUE(m_asked.size() == 2 && m_questions == 1);
    save();
    EXPECT_EQ(m_questions, 2);
    // The second question lists both files with the same doubts as the first, so the failed Yes
    // has settled neither of them.
    EXPECT_EQ(m_asked, (std::vector<Asked>{{Items, Doubt::NotRead},
                                           {Colors, Doubt::NotRead},
                                           {Items, Doubt::NotRead},
                                           {Colors, Doubt::NotRead}}));
    EXPECT_EQ(ReadAll(m_dir.file(Colors)), "255\r\n");
}

TEST(ListSession, AnAnswerNoHoldsForItsOwnSaveOnly) {
    TempDir dir;
    WriteAll(dir.file(Items), "7\r\n");
    // A folder under the colour file's name makes the load throw after the item file was read,
    // which leaves the session with half a table.
    fs::create_directory(dir.file(Colors));
    lists::ListSession session;
    EXPECT_THROW(session.load(
                     {dir.dir(), dir.dir(), false}, [](lists::LineList) {}, [](lists::LineList) {}),
                 std::runtime_error);
    fs::remove(dir.file(Colors));
    WriteAll(dir.file(Colors), "255\r\n");
    int questions = 0;
    const auto no = [&questions](const lists::ListSession::Question&) {
        ++questions;
        return false;
    };
    const lists::LineList items(lists::Lines{"1"});
    const lists::LineList colors(lists::Lines{"2"});
    // False tells the caller that nothing was saved. The second call passes the same lists and
    // must ask afresh; a No that was remembered would leave the count at 1.
    EXPECT_FALSE(session.save(items, colors, no));
    EXPECT_FALSE(session.save(items, colors, no));
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(ReadAll(dir.file(Items)), "7\r\n") << "No saves none of the table";
    EXPECT_EQ(ReadAll(dir.file(Colors)), "255\r\n");
}

TEST(ListSession, ASaveWaitsWhileAnotherWriterHoldsTheListLock) {
    TempDir dir;
    WriteAll(dir.file(Items), "1\r\n");
    WriteAll(dir.file(Colors), "255\r\n");
    lists::ListSession session;
    session.load(
        {dir.dir(), dir.dir(), false}, [](lists::LineList) {}, [](lists::LineList) {});
    // Stands for another program that writes the lists. The lock's path is worked out from the
    // item file, yet the lock holds back the whole save. The optional lets the test give it up
    // midway with reset().
    std::optional<util::FileLock> converter(std::in_place, lists::ListLockPath(dir.file(Items)));
    ASSERT_TRUE(converter->held());

    // The save blocks, so it needs a thread of its own. Checks from here to reset() have to stay
    // EXPECT: an ASSERT would return early, and `saved`, destroyed before `converter`, would wait
    // for a save that is itself waiting for the lock.
    std::future<void> saved = std::async(std::launch::async, [&] {
        session.save(lists::LineList(lists::Lines{"2"}), lists::LineList(lists::Lines{"65280"}),
                     [](const lists::ListSession::Question&) { return true; });
    });

    // A timeout is the wanted outcome: after 300 ms the save has not come back.
    EXPECT_EQ(saved.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_EQ(ReadAll(dir.file(Items)), "1\r\n");
    converter.reset();
    // Waits until the save is done and rethrows what it threw on its thread. The files may be read
    // for their new content only after this.
    saved.get();
    EXPECT_EQ(ReadAll(dir.file(Items)), "2\r\n");
    EXPECT_EQ(ReadAll(dir.file(Colors)), "65280\r\n");
}

// The name list beside the pair: read with it, saved with it under the same rules, and never made
// when there are no names.
TEST(ListSession, TheNameListIsSavedBesideThePairOnlyWhenItHoldsNames) {
    TempDir dir;
    WriteAll(dir.file(Items), "1\r\n2\r\n");
    WriteAll(dir.file(Colors), "255\r\n65280\r\n");
    lists::ListSession session;
    // Has no value until the callback runs, which tells an empty name list from a callback that
    // was not called.
    std::optional<lists::Lines> names;
    // Called again after a name file was put there by hand, so that the session knows that file
    // before the next save.
    const auto load = [&] {
        session.load(
            {dir.dir(), dir.dir(), false}, [](lists::LineList) {}, [](lists::LineList) {},
            [&names](lists::LineList lines) { names = lines.firstLines(lines.size()); });
    };
    int questions = 0;
    const auto yes = [&questions](const lists::ListSession::Question&) {
        ++questions;
        return true;
    };
    const lists::LineList items(lists::Lines{"1"});
    const lists::LineList colors(lists::Lines{"255"});
    const std::string nameFile = dir.file(lists::NameListFileName);

    load();
    ASSERT_TRUE(names.has_value());
    EXPECT_TRUE(names->empty());
    session.save(items, colors, lists::LineList(), yes);
    EXPECT_FALSE(fs::exists(nameFile)) << "no names, no file";

    // The lines end in \n alone and are read as two names, while the save below writes \r\n. The
    // two bytes C3 A4 must come back as they were.
    WriteAll(nameFile, "Grass\nW\xC3\xA4ter\n");
    // Without this second load the name file would be one that appeared after the load, which is
    // asked about as Changed, and the question count would not stay 0.
    load();
    EXPECT_EQ(names, (lists::Lines{"Grass", "W\xC3\xA4ter"}));
    session.save(items, colors, lists::LineList(lists::Lines{"W\xC3\xA4ter"}), yes);
    EXPECT_EQ(ReadAll(nameFile), "W\xC3\xA4ter\r\n");
    session.save(items, colors, lists::LineList(), yes);
    EXPECT_EQ(ReadAll(nameFile), "") << "a name file that is there is kept in step, even empty";
    // The three saves so far found each file as this session had last read or written it, so none
    // of them had a reason to ask.
    EXPECT_EQ(questions, 0);

    WriteAll(nameFile, "Lava\r\n"); // another program, such as a palette import
    // Items and colours are passed as they already are on disk, and the name file alone was
    // changed by someone else, so the question must list one file.
    session.save(items, colors, lists::LineList(lists::Lines{"Grass"}), [](const auto& question) {
        EXPECT_EQ(question.files.size(), 1u);
        // at() throws when the question lists no file; the EXPECT above reports that but does not
        // stop the callback.
        EXPECT_EQ(fs::path(question.files.at(0).path).filename(), lists::NameListFileName);
        EXPECT_EQ(question.files.at(0).doubt, Doubt::Changed);
        return false;
    });
    EXPECT_EQ(ReadAll(nameFile), "Lava\r\n");
}

// The variant list travels with the others as the name list does: read at start, written in the
// same save, and kept as it was, with every other file, when the user refuses a save.
TEST(ListSession, TheVariantListIsSavedWithTheOthersAllOrNone) {
    TempDir dir;
    WriteAll(dir.file(Items), "1\r\n2\r\n");
    WriteAll(dir.file(Colors), "255\r\n65280\r\n");
    const std::string variantFile = dir.file(lists::VariantListFileName);
    WriteAll(variantFile, "10*3 11\n");
    lists::ListSession session;
    std::optional<lists::Lines> variants;
    session.load(
        {dir.dir(), dir.dir(), false}, [](lists::LineList) {}, [](lists::LineList) {},
        [](lists::LineList) {},
        [&variants](lists::LineList lines) { variants = lines.firstLines(lines.size()); });
    EXPECT_EQ(variants, (lists::Lines{"10*3 11"}));
    const auto yes = [](const lists::ListSession::Question&) { return true; };
    // Empty, and the folder has no name file, so names play no part in the saves below.
    const lists::LineList names;

    session.save(lists::LineList(lists::Lines{"1"}), lists::LineList(lists::Lines{"255"}), names,
                 lists::LineList(lists::Lines{"12*2"}), yes);
    EXPECT_EQ(ReadAll(variantFile), "12*2\r\n");

    WriteAll(variantFile, "7\r\n"); // another program
    // The item list goes from "1" to "3", so there is a real change beside the doubtful variant
    // file, and the No has to hold that back too.
    const bool saved = session.save(
        lists::LineList(lists::Lines{"3"}), lists::LineList(lists::Lines{"255"}), names,
        lists::LineList(lists::Lines{"13"}), [](const lists::ListSession::Question& question) {
            EXPECT_EQ(question.files.size(), 1u);
            EXPECT_EQ(fs::path(question.files.at(0).path).filename(), lists::VariantListFileName);
            return false;
        });
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(variantFile), "7\r\n");
    EXPECT_EQ(ReadAll(dir.file(Items)), "1\r\n") << "the item file waits for the variants";

    // A new session loads the folder as it now is, with "7\r\n" for the variants, and without a
    // callback for them. Its save still writes the variant list: no variants means a file without
    // lines, not one that keeps its old ones.
    lists::ListSession fresh;
    fresh.load(
        {dir.dir(), dir.dir(), false}, [](lists::LineList) {}, [](lists::LineList) {});
    fresh.save(lists::LineList(lists::Lines{"1"}), lists::LineList(lists::Lines{"255"}), names,
               lists::LineList(), yes);
    EXPECT_EQ(ReadAll(variantFile), "") << "a variant file that is there is kept in step";
}

} // namespace
