/*
 * Checks that "-" in place of a picture reads standard input and gives what the same picture gives
 * by name. SetUp writes the same pixels to two files, one offered as standard input and one named
 * on the command line. The other tests cover an empty input and outputs that would overwrite the
 * file being read.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include <gtest/gtest.h>

namespace clitest {
namespace {

class StandardInputTest : public testing::Test, public CliRunner {
protected:
    void SetUp() override {
        // Has to be set before a test calls run(). Tests may point it at another file, as the
        // empty-input one does.
        m_environment.standardInput = writePicture("in.bmp", Picture(2, 1, {Red, Item4608}));
        writePicture("p.bmp", Picture(2, 1, {Red, Item4608}));
    }
};

TEST_F(StandardInputTest, ADashReadsThePictureFromStandardInputInEveryCommand) {
    // "@" marks the picture's place. It is at index 1 in each list, so both commands are rebuilt
    // from args[0], their own picture, and what follows from index 2.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"convert", "@"}, {"colors", "@", "--csv"}, {"decode", "@", "-o", "-"}}) {
        std::vector<std::string> fromInput{args[0], std::string(1, '-')};
        std::vector<std::string> fromFile{args[0], path("p.bmp")};
        fromInput.insert(fromInput.end(), args.begin() + 2, args.end());
        fromFile.insert(fromFile.end(), args.begin() + 2, args.end());

        const RunResult input = run(fromInput);
        const RunResult file = run(fromFile);

        EXPECT_EQ(input.status, 0) << args[0] << input.err;
        EXPECT_EQ(input.out, file.out) << args[0];
        // Without this, two empty outputs would count as equal.
        EXPECT_NE(input.out, "") << args[0];
    }

    const RunResult info = run({"info", "-"});
    EXPECT_EQ(info.status, 0) << info.err;
    // Only the first line is compared, as that is where a path would otherwise stand.
    EXPECT_EQ(info.out.substr(0, info.out.find('\n')), "File:         standard input");
}

TEST_F(StandardInputTest, NothingOnStandardInputIsAnEmptyPicture) {
    m_environment.standardInput = writeFile("none", "");

    const RunResult result = run({"convert", "-"});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "tilvrane-cli: The picture on standard input has no pixels to convert.\n");
}

// "-o X < X": writing the output would replace the picture being read.
TEST_F(StandardInputTest, AnOutputThatIsStandardInputIsRefused) {
    const std::string before = testsupport::ReadAll(m_environment.standardInput);
    // Each row reaches the input through another option: the picture or map output, the mask of
    // unmatched pixels, or the mask of `colors`. The third row has a harmless -o, so only
    // --unmatched clashes.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"decode", "-", "-o", m_environment.standardInput},
             {"convert", "-", "-o", m_environment.standardInput},
             {"convert", "-", "-o", path("map.xml"), "--unmatched", m_environment.standardInput},
             {"colors", "-", "--mask", m_environment.standardInput}}) {
        const RunResult result = run(args);

        EXPECT_EQ(result.status, 1) << args[0];
        EXPECT_EQ(result.err, "tilvrane-cli: The output \"" + m_environment.standardInput +
                                  "\" is the picture read from standard input itself; write to "
                                  "another file.\n")
            << args[0];
        // The refusal must come before the output is opened, since opening it for writing would
        // already have emptied the picture.
        EXPECT_EQ(testsupport::ReadAll(m_environment.standardInput), before) << args[0];
    }
}

} // namespace
} // namespace clitest
