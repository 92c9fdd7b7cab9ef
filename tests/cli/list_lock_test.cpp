#include "cli_process.h"
#include "cli_runner.h"

#include "lists/list_store.h"
#include "util/file_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace clitest {
namespace {

// Whether process `pid` waits for the lock on the file at `path`: the system's table of locks
// lists a blocked request of that process on that file ("1: -> FLOCK ADVISORY WRITE PID
// MAJOR:MINOR:INODE 0 EOF").
bool WaitsForLock(pid_t pid, const std::string& path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) {
        return false;
    }
    const std::string inode = std::to_string(file.st_ino);
    std::istringstream table(testsupport::ReadAll("/proc/locks"));
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string number, arrow, kind, mode, access, device;
        pid_t owner = 0;
        if (fields >> number >> arrow >> kind >> mode >> access >> owner >> device &&
            arrow == "->" && kind == "FLOCK" && owner == pid &&
            device.substr(device.rfind(':') + 1) == inode) {
            return true;
        }
    }
    return false;
}

class ListLockTest : public testing::Test, public CliRunner {
protected:
    void SetUp() override {
        m_lists = writeLists("lists", {"1"}, {"255"});
        // The import takes the item number from the colour's name and the value from its three
        // components: "2 green" with 0 255 0 becomes item 2 and colour 255 * 256 = 65280.
        writeFile("p.gpl", "GIMP Palette\n0 255 0\t2 green\n");
    }

    std::string m_lists;
};

TEST_F(ListLockTest, AnImportWaitsWhileAnotherWriterHoldsTheLock) {
    std::optional<util::FileLock> window(std::in_place,
                                         lists::ListLockPath(m_lists + "/listId.txt"));
    ASSERT_TRUE(window->held());
    CliProcess import({"palette", "import", path("p.gpl"), "--lists", m_lists}, path("err.txt"));

    // Until the import waits for the lock, or ends without waiting; bounded, so that a lock that
    // is never asked for fails rather than hangs.
    const std::string lockPath = lists::ListLockPath(m_lists + "/listId.txt");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!import.ended() && !WaitsForLock(import.pid(), lockPath) &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(import.ended()) << testsupport::ReadAll(path("err.txt"));
    EXPECT_TRUE(WaitsForLock(import.pid(), lockPath));
    EXPECT_EQ(testsupport::ReadAll(m_lists + "/listId.txt"), "1\r\n");
    EXPECT_EQ(testsupport::ReadAll(m_lists + "/ListColor.txt"), "255\r\n");

    window.reset();
    const int status = import.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(testsupport::ReadAll(m_lists + "/listId.txt"), "2\r\n");
    EXPECT_EQ(testsupport::ReadAll(m_lists + "/ListColor.txt"), "65280\r\n");
}

// The window holds the lock while it asks about its save, for as long as the user takes: the
// import says on its standard error what it waits for, and goes on once the lock is free.
TEST_F(ListLockTest, AnImportSaysWhatItWaitsFor) {
    const std::string lockPath = lists::ListLockPath(m_lists + "/listId.txt");
    std::optional<util::FileLock> window(std::in_place, lockPath);
    CliProcess import({"palette", "import", path("p.gpl"), "--lists", m_lists}, path("err.txt"));
    std::string said;
    // A bounded wait for the line, so that an import that says nothing fails rather than hangs.
    for (int look = 0; look < 2000 && said.find('\n') == std::string::npos && !import.ended();
         ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        said = testsupport::ReadAll(path("err.txt"));
    }
    EXPECT_FALSE(import.ended());
    EXPECT_EQ(said, "Waiting for " + lockPath +
                        ": another program is saving the lists (a window may be asking about its "
                        "save)\n");

    window.reset();
    const int status = import.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(testsupport::ReadAll(m_lists + "/listId.txt"), "2\r\n");
}

// Imports of two palettes at once, again and again: whichever comes last, the lists hold its
// items beside its own colours.
TEST_F(ListLockTest, ImportsAtOnceNeverMixTheirLists) {
    writeFile("many.gpl", [] {
        std::string text = "GIMP Palette\n";
        // 200 stays within the 255 that a red component can hold; item k gets the colour value k.
        for (int k = 1; k <= 200; ++k) {
            text += std::to_string(k) + " 0 0\t" + std::to_string(k) + "\n";
        }
        return text;
    }());
    for (int round = 0; round < 20; ++round) {
        CliProcess first({"palette", "import", path("p.gpl"), "--lists", m_lists},
                         path("err1.txt"));
        CliProcess second({"palette", "import", path("many.gpl"), "--lists", m_lists},
                          path("err2.txt"));
        first.wait();
        second.wait();
        const std::string itemText = testsupport::ReadAll(m_lists + "/listId.txt");
        const std::string colorText = testsupport::ReadAll(m_lists + "/ListColor.txt");
        const bool firstWon = itemText == "2\r\n" && colorText == "65280\r\n";
        // Size tells the palettes apart: 200 lines take 892 bytes with their line ends, while the
        // other import leaves 3 bytes of items and 7 of colours. A mix would pair a short text
        // with a long one and fit neither case.
        const bool secondWon = itemText.size() > 100 && colorText.size() > 100;
        ASSERT_TRUE(firstWon || secondWon) << "round " << round << ":\n"
                                           << itemText.substr(0, 20) << "\n"
                                           << colorText.substr(0, 20);
    }
}

// An import ended by a signal at many moments, from its start to its end: each time, the table
// that the next reader finds is the whole old one or the whole new one, items, colours and names
// alike. A termination signal also leaves no temporary file; kill -9 cannot be cleaned up after.
class ImportEndedAnyMomentTest : public testing::TestWithParam<int>, public CliRunner {};

TEST_P(ImportEndedAnyMomentTest, LeavesTheOldTableOrTheNew) {
    const int signal = GetParam();
    const std::string lists = path("lists");
    const auto writeOldTable = [&] {
        writeLists("lists", {"1", "2"}, {"255", "65280"});
        writeFile("lists/ListName.txt", "old one\r\nold two\r\n");
    };
    std::string palette = "GIMP Palette\n";
    for (int k = 1; k <= 300; ++k) {
        palette += std::to_string(k % 256) + " " + std::to_string(k / 256) + " 7\t" +
                   std::to_string(1000 + k) + " new " + std::to_string(k) + "\n";
    }
    writeFile("p.gpl", palette);
    const auto table = [&] {
        const RunResult result =
            run({"palette", "export", "-o", "-", "--format", "gpl", "--lists", lists});
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    };
    writeOldTable();
    const std::string oldTable = table();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(run({"palette", "import", path("p.gpl"), "--lists", lists}).status, 0);
    const auto importTime = std::chrono::steady_clock::now() - started;
    const std::string newTable = table();
    ASSERT_NE(oldTable, newTable);

    constexpr int Rounds = 150;
    int oldSeen = 0;
    for (int round = 0; round < Rounds; ++round) {
        writeOldTable();
        CliProcess import({"palette", "import", path("p.gpl"), "--lists", lists}, path("err.txt"));
        // Moments spread over (a little more than) the time one import takes.
        std::this_thread::sleep_for(importTime * round / (Rounds - 20));
        ::kill(import.pid(), signal);
        import.wait();
        const std::string seen = table();
        ASSERT_TRUE(seen == oldTable || seen == newTable) << "round " << round << ":\n" << seen;
        oldSeen += seen == oldTable ? 1 : 0;
        if (signal != SIGKILL) {
            for (const auto& entry : std::filesystem::directory_iterator(lists)) {
                ASSERT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                    << "round " << round << ": " << entry.path();
            }
        }
    }
    // A table written again after a kill is whole as well.
    ASSERT_EQ(run({"palette", "import", path("p.gpl"), "--lists", lists}).status, 0);
    EXPECT_EQ(table(), newTable);
    RecordProperty("OldTableSeen", oldSeen);
}

INSTANTIATE_TEST_SUITE_P(Signals, ImportEndedAnyMomentTest,
                         testing::Values(SIGKILL, SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

} // namespace
} // namespace clitest
