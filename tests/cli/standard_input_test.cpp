/*
 * Feeds pictures to the program through standard input, named by a dash, and expects the same
 * results as for a file. The fixture stores one picture twice, as the input stream and as p.bmp,
 * so each command can be run both ways and compared.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include <gtest/gtest.h>

namespace clitest {
namespace {

class StandardInputTest : public testing::Test, public CliRunner {
protected:
    void SetUp() override {
        m_environment.standardInput = writePicture("in.bmp", Picture(2, 1, {Red, Item4608}));
        writePicture("p.bmp", Picture(2, 1, {Red, Item4608}));
    }
};

TEST_F(StandardInputTest, ADashReadsThePictureFromStandardInputInEveryCommand) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"convert", "@"}, {"colors", "@", "--csv"}, {"decode", "@", "-o", "-"}}) {
        // "@" only marks where the picture goes: it is skipped by begin() + 2 and replaced by a
        // dash or a path.
        std::vector<std::string> fromInput{args[0], std::string(1, '-')};
        std::vector<std::string> fromFile{args[0], path("p.bmp")};
        fromInput.insert(fromInput.end(), args.begin() + 2, args.end());
        fromFile.insert(fromFile.end(), args.begin() + 2, args.end());

        const RunResult input = run(fromInput);
        const RunResult file = run(fromFile);

        EXPECT_EQ(input.status, 0) << args[0] << input.err;
        EXPECT_EQ(input.out, file.out) << args[0];
        // Two empty outputs would also be equal, so this rules them out.
        EXPECT_NE(input.out, "") << args[0];
    }

    const RunResult info = run({"info", "-"});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out.substr(0, info.out.find('\n')), "File:         standard input");
}

TEST_F(StandardInputTest, NothingOnStandardInputIsAnEmptyPicture) {
    // A file of zero bytes gives end of input at once.
    m_environment.standardInput = writeFile("none", "");

    const RunResult result = run({"convert", "-"});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "tilvrane-cli: The picture on standard input has no pixels to convert.\n");
}

} // namespace
} // namespace clitest
