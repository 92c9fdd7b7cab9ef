/*
 * Checks that palette imports running as separate processes take turns on one pair of list files.
 * One test holds the lock itself and watches an import wait; the other starts two imports
 * together, for 20 rounds. An import has to replace both lists as a unit, since items and colours
 * belong together line by line.
 */
#include "cli_process.h"
#include "cli_runner.h"

#include "lists/list_store.h"
#include "util/file_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace clitest {
namespace {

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
    // The optional lets the test release the lock at a chosen moment, as reset() destroys the
    // FileLock. The path comes from listId.txt alone, yet holding this lock has to keep
    // ListColor.txt unchanged too.
    std::optional<util::FileLock> window(std::in_place,
                                         lists::ListLockPath(m_lists + "/listId.txt"));
    ASSERT_TRUE(window->held());
    CliProcess import({"palette", "import", path("p.gpl"), "--lists", m_lists}, path("err.txt"));

    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(import.ended()) << testsupport::ReadAll(path("err.txt"));
    EXPECT_EQ(testsupport::ReadAll(m_lists + "/listId.txt"), "1\r\n");
    EXPECT_EQ(testsupport::ReadAll(m_lists + "/ListColor.txt"), "255\r\n");

    window.reset();
    const int status = import.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(testsupport::ReadAll(m_lists + "/listId.txt"), "2\r\n");
    EXPECT_EQ(testsupport::ReadAll(m_lists + "/ListColor.txt"), "65280\r\n");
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

} // namespace
} // namespace clitest
