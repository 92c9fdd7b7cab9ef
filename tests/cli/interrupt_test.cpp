/*
 * Runs the converter as a child process and stops it in the middle of writing, by a signal or by a
 * file size limit, then checks what it leaves on disk. The signal tests poll the output folder
 * until a temporary file shows that writing has begun, send the signal, and compare the folder's
 * names with an exact list. The polling is bounded in time, so a child that never starts writing
 * fails the test instead of hanging it.
 */
#include "cli_process.h"
#include "cli_runner.h"
#include "golden_cases.h"

#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <thread>

namespace clitest {
namespace {

struct SignalCase {
    // Ends the test's name, so it must be unique among the cases and hold only letters, digits and
    // underscores.
    std::string name;
    int signal;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of SignalCase.
void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class InterruptTest : public testing::TestWithParam<SignalCase>, public CliRunner {
protected:
    // The name of the temporary file beside map.xml, once there is one.
    std::string temporaryFile() const {
        for (const std::string& name : entries()) {
            if (name.starts_with("map.xml.tmp-")) {
                return name;
            }
        }
        return {};
    }
};

TEST_P(InterruptTest, AConversionEndedBySignalLeavesNoTemporaryFile) {
    // Every pixel is a tile, so that writing the document takes far longer than noticing it began.
    const std::string picture = writePicture(
        "p.bmp", Picture(2048, 2048, std::vector<image::ColorValue>(2048 * 2048, Item4608)));
    // Finding this text again at the end shows that the interrupted run did not replace the map.
    writeFile("map.xml", "an older document");

    CliProcess child({"convert", picture, "-o", path("map.xml")}, path("err.txt"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (temporaryFile().empty() && !child.ended() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The loop also ends when the child does or when time runs out, so the file is looked for once
    // more before the signal is sent.
    ASSERT_FALSE(temporaryFile().empty()) << "the conversion ended before it could be interrupted";
    ::kill(child.pid(), GetParam().signal);
    const int status = child.wait();

    // WTERMSIG means something only when WIFSIGNALED holds, hence the order. A child that caught
    // the signal and then exited with a status of its own would fail here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << status;
    // The comparison is exact and in order: a leftover "map.xml.tmp-" file would be a fifth name.
    // The child's standard error accounts for err.txt.
    EXPECT_EQ(entries(), (std::vector<std::string>{"app", "err.txt", "map.xml", "p.bmp"}));
    EXPECT_EQ(testsupport::ReadAll(path("map.xml")), "an older document");
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptTest,
                         testing::Values(SignalCase{"Interrupt", SIGINT},
                                         SignalCase{"Terminate", SIGTERM},
                                         SignalCase{"HangUp", SIGHUP}),
                         [](const testing::TestParamInfo<SignalCase>& info) {
                             return info.param.name;
                         });

// A document that grows past the file size limit: the system would end the program with SIGXFSZ,
// leaving its temporary file; the write fails instead, with a message, and the old file stays.
TEST(FileSizeLimitTest, AConversionPastTheLimitFailsAndLeavesNoTemporaryFile) {
    CliRunner runner;
    // 64 x 64 pixels give 4096 tiles of about 40 characters each, some 160 KB of document against
    // a limit of 4096 bytes.
    const std::string picture = runner.writePicture(
        "p.bmp", Picture(64, 64, std::vector<image::ColorValue>(64 * 64, Item4608)));
    runner.writeFile("map.xml", "an older document");
    int status = 0;
    {
        // Set only after the picture is written, which could pass the limit itself. The child
        // inherits the limit, and waiting inside the block keeps it in force for the child's whole
        // run.
        const testsupport::FileSizeLimit limit(4096);
        CliProcess child({"convert", picture, "-o", runner.path("map.xml")},
                         runner.path("err.txt"));
        status = child.wait();
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
    EXPECT_NE(testsupport::ReadAll(runner.path("err.txt")), "");
    EXPECT_EQ(runner.entries(), (std::vector<std::string>{"app", "err.txt", "map.xml", "p.bmp"}));
    EXPECT_EQ(testsupport::ReadAll(runner.path("map.xml")), "an older document");
}

// A batch of three pictures two at a time, one of which is a pipe that nobody writes: one
// thread waits on it for ever while the other converts the rest.
TEST(BatchInterrupt, StopsAtOnceKeepingFinishedDocumentsAndRemovingTheRest) {
    CliRunner runner;
    std::filesystem::create_directory(runner.path("out"));
    const std::string small = runner.writePicture("small.bmp", Picture(1, 1, {Item4608}));
    const std::string stuck = runner.path("stuck.bmp");
    // Opening a pipe for reading blocks until something opens it for writing, and nothing here
    // does. Making it does not block.
    ASSERT_EQ(::mkfifo(stuck.c_str(), 0600), 0);
    const std::string big = runner.writePicture(
        "big.bmp", Picture(2048, 2048, std::vector<image::ColorValue>(2048 * 2048, Item4608)));
    const auto outputs = [&runner] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(runner.path("out"))) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives names in no particular order, and the last check compares
        // whole lists.
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto writingBig = [&outputs] {
        const std::vector<std::string> names = outputs();
        return std::any_of(names.begin(), names.end(), [](const std::string& name) {
            return name.starts_with("big.xml.tmp-");
        });
    };

    CliProcess child({"convert", small, stuck, big, "--output-dir", runner.path("out"), "-j", "2"},
                     runner.path("err.txt"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!writingBig() && !child.ended() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // With one thread held by the pipe, the other has finished the small picture by the time it
    // writes the big one. That is why small.xml can be expected below.
    ASSERT_TRUE(writingBig()) << "the batch ended before it could be interrupted";
    ::kill(child.pid(), SIGINT);
    const auto stopDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls rather than calling wait(), which would block for good if the thread on the pipe kept
    // the process alive.
    while (!child.ended() && std::chrono::steady_clock::now() < stopDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(child.ended()) << "the interrupt did not stop the batch";

    // Asks for the status twice, so wait() has to give the same answer when it is called again.
    EXPECT_TRUE(WIFSIGNALED(child.wait()) && WTERMSIG(child.wait()) == SIGINT);
    EXPECT_EQ(outputs(), std::vector<std::string>{"small.xml"});
}

} // namespace
} // namespace clitest
