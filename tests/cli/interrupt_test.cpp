#include "cli_process.h"
#include "cli_runner.h"
#include "golden_cases.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace clitest {
namespace {

struct SignalCase {
    std::string name;
    int signal;
};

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
    writeFile("map.xml", "an older document");

    CliProcess child({"convert", picture, "-o", path("map.xml")}, path("err.txt"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (temporaryFile().empty() && !child.ended() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_FALSE(temporaryFile().empty()) << "the conversion ended before it could be interrupted";
    ::kill(child.pid(), GetParam().signal);
    const int status = child.wait();

    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << status;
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

} // namespace
} // namespace clitest
