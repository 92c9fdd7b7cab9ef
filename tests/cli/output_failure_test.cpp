/*
 * Checks that a run fails with status 1 and a write error message when its standard output takes
 * nothing. The first suite calls cli::run in this process with a stream over a buffer that refuses
 * what it is given. The second starts the program as a child whose real standard output is a full
 * device or closed, and reads the message back from a file.
 */
#include "cli_process.h"
#include "cli_runner.h"
#include "golden_cases.h"

#include <gtest/gtest.h>

#include <streambuf>

namespace clitest {
namespace {

// A stream buffer that takes nothing, as a full disk or a closed pipe.
class FullBuffer : public std::streambuf {
protected:
    // End of file is how a stream buffer reports a failed write; the ostream above it then goes
    // bad.
    int_type overflow(int_type) override { return traits_type::eof(); }
    // Fewer characters taken than offered also marks the stream bad, so block writes fail like
    // single characters.
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// A command line; "$/" stands for the temporary folder, which holds a picture "p.bmp".
struct OutputCase {
    std::string name;
    std::vector<std::string> args;
};

void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

class OutputFailureTest : public testing::TestWithParam<OutputCase>, public CliRunner {
protected:
    void SetUp() override { writePicture("p.bmp", Picture(2, 1, {Red, Item4608})); }

    std::vector<std::string> args() const {
        std::vector<std::string> expanded;
        for (const std::string& arg : GetParam().args) {
            expanded.push_back(expand(arg));
        }
        return expanded;
    }
};

TEST_P(OutputFailureTest, OutputThatCannotBeWrittenFailsTheRun) {
    // Declared before the stream, which keeps a pointer to it and so must be destroyed first.
    FullBuffer full;
    std::ostream out(&full);
    std::ostringstream err;

    const int status = cli::run(args(), out, err, m_environment);

    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(), "tilvrane-cli: Stream write error.\n");
}

// Convert has no -o here, so its document goes to standard output, as Decode asks for with "-".
INSTANTIATE_TEST_SUITE_P(
    Commands, OutputFailureTest,
    testing::Values(OutputCase{"Info", {"info", "$/p.bmp"}},
                    OutputCase{"Colors", {"colors", "$/p.bmp"}},
                    OutputCase{"ColorsCsv", {"colors", "$/p.bmp", "--csv"}},
                    OutputCase{"Check", {"check"}}, OutputCase{"Convert", {"convert", "$/p.bmp"}},
                    OutputCase{"Decode", {"decode", "$/p.bmp", "-o", "-"}},
                    OutputCase{"Help", {"--help"}}, OutputCase{"Version", {"--version"}}),
    [](const testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

// The program's own standard output, full or closed, for a command that writes a little.
struct StandardOutputCase {
    std::string name;
    ChildOutput output;
    std::vector<std::string> args;
};

void PrintTo(const StandardOutputCase& c, std::ostream* os) {
    *os << c.name;
}

class StandardOutputTest : public testing::TestWithParam<StandardOutputCase>, public CliRunner {};

TEST_P(StandardOutputTest, FailsWithAMessage) {
    writePicture("p.bmp", Picture(2, 1, {Red, Item4608}));
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args) {
        args.push_back(expand(arg));
    }

    CliProcess child(args, path("err.txt"), GetParam().output);
    // The message file is complete only once the child has ended, so the wait comes before the
    // read.
    const int status = child.wait();

    // The status is the raw one from the system, so the exit code counts only after WIFEXITED; a
    // child killed by a signal, such as SIGPIPE, fails the check.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(testsupport::ReadAll(path("err.txt")), "tilvrane-cli: Stream write error.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandardOutputTest,
    testing::Values(
        StandardOutputCase{"InfoToAFullDevice", ChildOutput::DevFull, {"info", "$/p.bmp"}},
        StandardOutputCase{"InfoToAClosedOutput", ChildOutput::Closed, {"info", "$/p.bmp"}},
        StandardOutputCase{"ColorsToAFullDevice", ChildOutput::DevFull, {"colors", "$/p.bmp"}},
        StandardOutputCase{
            "ColorsCsvToAClosedOutput", ChildOutput::Closed, {"colors", "$/p.bmp", "--csv"}},
        StandardOutputCase{"CheckToAFullDevice", ChildOutput::DevFull, {"check"}},
        StandardOutputCase{"ConvertToAClosedOutput", ChildOutput::Closed, {"convert", "$/p.bmp"}}),
    [](const testing::TestParamInfo<StandardOutputCase>& info) { return info.param.name; });

} // namespace
} // namespace clitest
