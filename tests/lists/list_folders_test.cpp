/*
 * Pins the rule that picks the folder the lists are read from and the one they are saved in. A
 * table of cases checks how the user's data folder follows from two environment values; the
 * fixture then lays out a program folder and a path for the user's folder in a temporary directory
 * and asks for a choice. A choice describes the disk at that moment, so cases ask again after
 * changing it. Choosing does not create the user's folder; asking for the folder to save in does.
 */
#include "lists/list_folders.h"

#include "lists/list_store.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "util/data_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;
namespace fs = std::filesystem;

struct UserFolderCase {
    const char* name;
    // Null stands for an unset variable. Null, empty and relative values all give way to the home
    // folder.
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

class UserListFolderTest : public ::testing::TestWithParam<UserFolderCase> {};

TEST_P(UserListFolderTest, FollowsTheDataHome) {
    const UserFolderCase& c = GetParam();
    EXPECT_EQ(util::XdgDataFolder(c.xdgDataHome, c.home, lists::ListFolderName), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ListFolders, UserListFolderTest,
    ::testing::Values(
        UserFolderCase{"DataHomeSet", "/data", "/home/u", "/data/tilvrane/"},
        UserFolderCase{"DataHomeWithSlash", "/data/", "/home/u", "/data/tilvrane/"},
        UserFolderCase{"DataHomeUnset", nullptr, "/home/u", "/home/u/.local/share/tilvrane/"},
        UserFolderCase{"DataHomeEmpty", "", "/home/u/", "/home/u/.local/share/tilvrane/"},
        UserFolderCase{"DataHomeRelative", "data", "/home/u", "/home/u/.local/share/tilvrane/"}),
    [](const auto& info) { return std::string(info.param.name); });

// A program folder "app/" and a user's data folder "data/tilvrane/" (missing at first) in a fresh
// temporary folder. Permissions decide the rule, and root ignores them: the cases on a read-only
// program folder skip themselves under root and run as a normal user from a ctest entry.
class ListFoldersTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(m_dir.path() / "app"); }
    // Lets the temporary folder be removed; a case may have removed the program folder itself.
    void TearDown() override {
        // Without the error code, permissions() would throw out of TearDown when the folder is
        // gone.
        std::error_code ec;
        fs::permissions(m_dir.path() / "app", fs::perms::owner_all, ec);
    }

    std::string app() const { return m_dir.dir() + "app/"; }
    std::string user() const { return m_dir.dir() + "data/tilvrane/"; }

    void writeLists(const std::string& dir) const {
        fs::create_directories(dir);
        WriteAll(lists::ItemListPath(dir), "1\r\n");
        WriteAll(lists::ColorListPath(dir), "2\r\n");
    }

    // Makes the program folder read-only, as an installed program's folder is to its users.
    bool makeProgramFolderReadOnly() const {
        // Replaces the whole mode: the owner can still list the folder and open files in it, but
        // not create any. The result is false for root, whom the mode does not stop.
        fs::permissions(m_dir.path() / "app", fs::perms::owner_read | fs::perms::owner_exec);
        return ::geteuid() != 0;
    }

    lists::ListFolders choose() const { return lists::ChooseListFolders(app(), user()); }

    TempDir m_dir;
};

// A macro, because GTEST_SKIP returns from the function it stands in; inside a helper the case
// itself would run on.
#define REQUIRE_READ_ONLY_PROGRAM_FOLDER()                                                         \
    if (!makeProgramFolderReadOnly()) {                                                            \
        GTEST_SKIP() << "root writes into any folder; this case runs as a normal user";            \
    }

TEST_F(ListFoldersTest, WritableProgramFolderKeepsTheListsBesideTheProgram) {
    // Lists in the user's folder must not draw the choice away from a writable program folder that
    // holds none.
    writeLists(user());
    const lists::ListFolders folders = choose();
    EXPECT_EQ(folders.read, app());
    EXPECT_EQ(folders.write, app());
    EXPECT_FALSE(folders.userFolder);
}

TEST_F(ListFoldersTest, ReadOnlyProgramFolderWithoutListsUsesTheUserFolder) {
    REQUIRE_READ_ONLY_PROGRAM_FOLDER();
    const lists::ListFolders folders = choose();
    EXPECT_EQ(folders.read, user());
    EXPECT_EQ(folders.write, user());
    EXPECT_TRUE(folders.userFolder);
}

TEST_F(ListFoldersTest, ListsBesideAReadOnlyProgramAreReadUntilTheUserHasOwn) {
    fs::permissions(m_dir.path() / "app", fs::perms::owner_all);
    WriteAll(lists::ColorListPath(app()), "2\r\n"); // one file is enough to count as lists
    // Has to come after the list is written, since the folder takes no new files from here on.
    REQUIRE_READ_ONLY_PROGRAM_FOLDER();
    lists::ListFolders folders = choose();
    EXPECT_EQ(folders.read, app());
    EXPECT_EQ(folders.write, user());

    fs::create_directories(user());
    WriteAll(lists::ItemListPath(user()), "");
    folders = choose();
    EXPECT_EQ(folders.read, user()) << "the user's own list file wins, even an empty one";
    EXPECT_EQ(folders.write, user());
}

TEST_F(ListFoldersTest, FirstSaveCreatesTheMissingUserFolder) {
    REQUIRE_READ_ONLY_PROGRAM_FOLDER();
    const lists::ListFolders folders = choose();
    // Two levels are missing here, "data" and the folder inside it, and SaveFolder creates both.
    ASSERT_FALSE(fs::exists(user()));
    const std::string dir = lists::SaveFolder(folders);
    lists::WriteLineList(lists::ItemListPath(dir), lists::LineList(lists::Lines{"4608"}));
    lists::WriteLineList(lists::ColorListPath(dir), lists::LineList(lists::Lines{"13369395"}));
    EXPECT_EQ(ReadAll(lists::ItemListPath(user())), "4608\r\n");
    EXPECT_EQ(ReadAll(lists::ColorListPath(user())), "13369395\r\n");
    EXPECT_EQ(choose().read, user());
}

TEST_F(ListFoldersTest, UserFolderThatCannotBeCreatedIsNamed) {
    REQUIRE_READ_ONLY_PROGRAM_FOLDER();
    // The path to the user's folder leads through this file, so creating it fails with "Not a
    // directory", which ends the expected message.
    WriteAll(m_dir.file("data"), ""); // a file where the folder's parent should be
    try {
        lists::SaveFolder(choose());
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create folder \"" + user() + "\". Not a directory");
    }
}

TEST_F(ListFoldersTest, SavingBesideTheProgramCreatesNoFolder) {
    // Chosen while the program folder is still there and writable, so SaveFolder later gets a
    // choice without a user folder and hands the path back unchecked.
    const lists::ListFolders folders = choose();
    fs::remove(m_dir.path() / "app");
    EXPECT_EQ(lists::SaveFolder(folders), app());
    EXPECT_FALSE(fs::exists(app())) << "a vanished program folder fails the save, as before";
}

using testsupport::ScopedEnv;

TEST_F(ListFoldersTest, ThisProcessFollowsXdgDataHomeAndHome) {
    REQUIRE_READ_ONLY_PROGRAM_FOLDER();
    const std::string home = m_dir.dir() + "home";
    ScopedEnv setHome("HOME", home.c_str());
    {
        // The inner block ends this setting before the variable is set below, so both ways are
        // covered: HOME decides when it is unset, and it wins over HOME when set.
        ScopedEnv unset("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(lists::ListFoldersOf(app()).write, home + "/.local/share/tilvrane/");
    }
    const std::string data = m_dir.dir() + "data";
    ScopedEnv set("XDG_DATA_HOME", data.c_str());
    // The data home is "data" in the temporary folder, which makes the result the same path as
    // user().
    EXPECT_EQ(lists::ListFoldersOf(app()).write, user());
}

} // namespace
