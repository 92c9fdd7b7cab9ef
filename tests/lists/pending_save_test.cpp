/*
 * Checks what readers and the next writer make of three list files when the process saving them
 * ends between renames. A child process starts the save and exits from the commit callback, which
 * leaves a pending-save file beside the lists. The parent then loads through the ordinary readers,
 * which must give the new table and not a mix, and calls FinishPendingSave, after which just the
 * three list files remain. If a list was written in between, its present content wins over the
 * unfinished save.
 */
#include "lists/list_store.h"
#include "lists/pending_save.h"

#include "tests/support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using lists::Lines;
using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;

// A folder holding an old table whose save of a new one ended, as kill -9 ends it, after the
// given number of its three renames.
class StoppedSave {
public:
    explicit StoppedSave(int renamesDone) {
        WriteAll(items(), "1\r\n2\r\n");
        WriteAll(colors(), "255\r\n65280\r\n");
        WriteAll(names(), "old one\r\nold two\r\n");
        // The save runs in a child because _exit ends a process without running destructors, so no
        // writer gets to tidy up, just as after a kill.
        const pid_t child = ::fork();
        if (child == 0) {
            // Owns the writers while the commit gets raw pointers to them; unique_ptr keeps those
            // addresses valid as the vector grows.
            std::vector<std::unique_ptr<util::AtomicFileWriter>> writers;
            std::vector<util::AtomicFileWriter*> order;
            for (const auto& [path, bytes] : newTable()) {
                writers.push_back(std::make_unique<util::AtomicFileWriter>(path));
                writers.back()->write(bytes);
                order.push_back(writers.back().get());
            }
            int done = 0;
            lists::CommitTogether(items(), order, [&](std::size_t) {
                if (++done == renamesDone) {
                    ::_exit(0);
                }
            });
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Exit code 0 comes only from the callback. A save that runs to its end before the count
        // is reached exits with 1 and fails here.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::string items() const { return lists::ItemListPath(m_dir.dir()); }
    std::string colors() const { return lists::ColorListPath(m_dir.dir()); }
    std::string names() const { return lists::NameListPath(items()); }

    std::vector<std::pair<std::string, std::string>> newTable() const {
        return {{names(), "new\r\n"}, {items(), "7\r\n"}, {colors(), "16711680\r\n"}};
    }

    std::vector<std::string> entries() const { return m_dir.names(); }

private:
    TempDir m_dir;
};

// The vectors are compared in order, and by byte value a capital L sorts before a small one.
const std::vector<std::string> ListFilesOnly{"ListColor.txt", "ListName.txt", "listId.txt"};

class PendingSaveTest : public testing::TestWithParam<int> {};

TEST_P(PendingSaveTest, ReadersFindTheNewTableAndTheNextWriterPutsItInPlace) {
    const StoppedSave save(GetParam());
    // Without a pending file the checks below would not exercise recovery at all, so the test
    // stops here.
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(save.items()).parent_path() /
                                        lists::PendingSaveFileName));
    const lists::ListPair pair = lists::LoadLists(save.items(), save.colors());
    EXPECT_EQ(pair.items, Lines{"7"});
    EXPECT_EQ(pair.colors, Lines{"16711680"});
    EXPECT_EQ(lists::LoadNames(save.names()), Lines{"new"});
    // The old table has two colours and the new one has one, so the count alone tells which was
    // read, even when a single list is loaded.
    EXPECT_EQ(lists::LoadLineList(save.colors(), lists::Column::Color).lines.size(), 1u);

    lists::FinishPendingSave(save.items());
    for (const auto& [path, bytes] : save.newTable()) {
        EXPECT_EQ(ReadAll(path), bytes) << path;
    }
    EXPECT_EQ(save.entries(), ListFilesOnly);
}

TEST_P(PendingSaveTest, AFileWrittenSinceLeavesTheFilesAsTheyStand) {
    const StoppedSave save(GetParam());
    // Three lines fit neither the old table's two nor the new one's one, so the result shows whose
    // bytes were read.
    WriteAll(save.colors(), "0\r\n1\r\n2\r\n");
    EXPECT_EQ(lists::LoadLists(save.items(), save.colors()).colors, (Lines{"0", "1", "2"}));
    // Read before the finish, so the comparison below shows that settling the pending save does
    // not change the names a reader gets.
    const Lines names = lists::LoadNames(save.names());

    lists::FinishPendingSave(save.items());
    EXPECT_EQ(ReadAll(save.colors()), "0\r\n1\r\n2\r\n");
    EXPECT_EQ(lists::LoadNames(save.names()), names);
    EXPECT_EQ(save.entries(), ListFilesOnly);
}

// One and two are the stops that fall between the three renames.
INSTANTIATE_TEST_SUITE_P(RenamesDone, PendingSaveTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return "After" + std::to_string(info.param);
                         });

} // namespace
