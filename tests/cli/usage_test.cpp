/*
 * Runs the command line with arguments that ask for help or break its rules, and compares exit
 * code, standard output and standard error. Each test takes a RunResult from CliRunner::run and
 * holds it against fixed text or against the output of a second run. Exit code 0 goes with text on
 * standard output and an empty standard error, exit code 2 with the reverse. The parameterised
 * tests read their row with GetParam(), so a new refusal needs a row in the table and no new test
 * body.
 */
#include "cli_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace clitest {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class UsageTest : public testing::Test, public CliRunner {};

TEST_F(UsageTest, VersionNamesTheProgramOnStandardOutput) {
    const RunResult result = run({"--version"});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "tilvrane-cli 2.0.0.0\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(UsageTest, HelpNamesEveryCommand) {
    const RunResult result = run({"--help"});

    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out,
                StartsWith("Turns a BMP or PNG picture into an XML tile-map document."));
    for (const char* command : {"convert", "colors", "check", "decode", "info", "palette"}) {
        // The line break, the two spaces and the closing space pin the name to the start of a
        // line: for check the text sought is "\n  check ", which a mention inside a sentence does
        // not satisfy.
        EXPECT_THAT(result.out, HasSubstr(std::string("\n  ") + command + " "));
    }
    EXPECT_EQ(result.err, "");
}

TEST_F(UsageTest, WithoutACommandTheUsageGoesToStandardErrorAsAWrongUsage) {
    const RunResult result = run({});

    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // The expected text comes from a second run, so the usage may be reworded without touching
    // this test, as long as both ways to reach it print the same bytes.
    EXPECT_EQ(result.err, run({"--help"}).out);
}

// A command's --help, and what its usage text must hold.
struct HelpCase {
    std::string command;
    std::vector<std::string> mentions;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it must stay in the namespace
// of HelpCase; without it a failure shows the parameter as raw bytes.
void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << c.command;
}

class CommandHelpTest : public testing::TestWithParam<HelpCase>, public CliRunner {};

TEST_P(CommandHelpTest, ShowsTheCommandsUsage) {
    const RunResult result = run({GetParam().command, "--help"});

    EXPECT_EQ(result.status, 0);
    // The closing space keeps a longer word that begins with the command's name from passing.
    EXPECT_THAT(result.out, HasSubstr("Usage: tilvrane-cli " + GetParam().command + " "));
    for (const std::string& mention : GetParam().mentions) {
        EXPECT_THAT(result.out, HasSubstr(mention));
    }
    EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandHelpTest,
    testing::Values(HelpCase{"convert",
                             {"--output", "--output-dir", "--jobs", "--unmatched", "--lists",
                              "--items", "--colors", "--quiet", "--sync", "--stats",
                              "default: the number of cores", "created when missing"}},
                    HelpCase{"colors",
                             {"--lists", "--items", "--colors", "--csv", "--json", "--mask"}},
                    HelpCase{"check", {"--lists", "--items", "--colors", "--json"}},
                    HelpCase{"decode", {"--output", "pixels of a BMP or PNG picture"}},
                    HelpCase{"info", {"PICTURE", "--json"}}),
    [](const testing::TestParamInfo<HelpCase>& info) { return info.param.command; });

// Arguments the parser refuses, and the start of its message; "$/" stands for a folder that exists.
struct UsageCase {
    std::string name;
    std::vector<std::string> args;
    std::string message;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class WrongUsageTest : public testing::TestWithParam<UsageCase>, public CliRunner {};

TEST_P(WrongUsageTest, ExitsWithTwoAndSaysWhy) {
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args) {
        // The table is built before any fixture exists and so cannot hold the folder's path. It is
        // filled in here and again in the expected message, so that both name the same folder.
        args.push_back(expand(arg));
    }
    const RunResult result = run(args);

    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, StartsWith("tilvrane-cli: " + expand(GetParam().message)));
    EXPECT_THAT(result.err, HasSubstr("--help"));
}

// The pictures named here are not created by the test, so exit code 2 shows that the arguments are
// refused whether or not the files exist. TwoPicturesOfOneName loses folder and extension on the
// way to the output name: a/x.bmp and b/x.bmp both become x.xml. NoJobs gives a folder as well, so
// that the 0 is refused and not the missing folder, which JobsWithoutAFolder covers.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongUsageTest,
    testing::Values(
        UsageCase{"UnknownCommand",
                  {"paint", "p.bmp"},
                  "'paint' is not a command; the commands are convert, colors, check, decode, "
                  "info, render, snap and palette."},
        UsageCase{"NoPicture", {"convert"}, "picture is required"},
        UsageCase{"UnknownOption", {"convert", "a.bmp", "--fast"}, "The following argument"},
        UsageCase{
            "OutputWithoutAName", {"convert", "a.bmp", "-o"}, "--output: 1 required MAP missing"},
        UsageCase{"ItemsWithoutColors", {"check", "--items", "i.txt"}, "--items requires --colors"},
        UsageCase{
            "ColorsWithoutItems", {"check", "--colors", "c.txt"}, "--colors requires --items"},
        UsageCase{"ListsWithNamedFiles",
                  {"colors", "a.bmp", "--lists", ".", "--items", "i", "--colors", "c"},
                  "--lists excludes --"},
        UsageCase{"ListsFolderMissing",
                  {"check", "--lists", "/no/such/folder"},
                  "--lists: Directory does not exist: /no/such/folder"},
        UsageCase{"DecodeWithoutOutput", {"decode", "a.bmp"}, "--output is required"},
        UsageCase{"SeveralPicturesWithoutAFolder",
                  {"convert", "a.bmp", "b.bmp"},
                  "several pictures need --output-dir"},
        UsageCase{"TwoPicturesOfOneName",
                  {"convert", "a/x.bmp", "b/x.bmp", "--output-dir", "$/"},
                  "a/x.bmp and b/x.bmp would both be written to $/x.xml"},
        UsageCase{"StandardInputIntoAFolder",
                  {"convert", "-", "--output-dir", "$/"},
                  "standard input (-) cannot be converted into --output-dir"},
        UsageCase{"OutputAndFolder",
                  {"convert", "a.bmp", "-o", "m.xml", "--output-dir", "$/"},
                  "--output excludes --output-dir"},
        UsageCase{"JobsWithoutAFolder", {"convert", "a.bmp", "-j", "2"}, "--jobs requires"},
        UsageCase{"NoJobs", {"convert", "a.bmp", "--output-dir", "$/", "-j", "0"}, "--jobs"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

} // namespace
} // namespace clitest
