/*
 * Runs the "check" command in this process and compares its exit status and printed text with what
 * each pair of list files should give. Every test starts with a fresh temporary folder whose "app"
 * subfolder is empty, writes the files it needs and then runs the command. Status 0 goes with
 * lists without problems, and status 1 with problems found or a file that cannot be read. Problems
 * are part of the normal output, while a failed run leaves that empty and writes to the error
 * output. Many texts are compared in full, so a change of wording or order in the command has to
 * be made here too.
 */
#include "cli_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace clitest {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class CheckCommandTest : public testing::Test, public CliRunner {};

TEST_F(CheckCommandTest, CleanListsExitWithZero) {
    // Red is the low byte of a colour value: 255 is 0x0000FF and prints as #FF0000, and 65280 is
    // 0x00FF00 and prints as #00FF00.
    const std::string dir = writeLists("lists", {"1", "2"}, {"255", "65280"});

    const RunResult result = run({"check", "--lists", dir});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Items:  " + dir + Separator + "listId.txt (2 lines)\n" +
                              "Colors: " + dir + Separator + "ListColor.txt (2 lines)\n" +
                              "Colour lines:\n  1: 255 = #FF0000\n  2: 65280 = #00FF00\n" +
                              "No problems found.\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(CheckCommandTest, ProblemsNameFileAndLineAndExitWithOne) {
    const std::string items = writeFile("i.txt", "1\r\nten\r\n");
    const std::string colors = writeFile("c.txt", "255\r\n$0000FF\r\n\r\nred\r\n");

    const RunResult result = run({"check", "--items", items, "--colors", colors});

    EXPECT_EQ(result.status, 1);
    // The order is part of the check: unequal lengths first, then the items' lines, then the
    // colours' lines, then colours used twice, and the count last.
    EXPECT_EQ(result.out,
              "Items:  " + items + " (2 lines)\n" + "Colors: " + colors + " (4 lines)\n" +
                  "Colour lines:\n  1: 255 = #FF0000\n  2: $0000FF = 255 = #FF0000\n"
                  "  3: (empty)\n  4: red\n" +
                  items + " has 2 lines and " + colors +
                  " has 4: the colour lines after line 2 are ignored\n" + items +
                  ":2: 'ten' is not a valid integer value\n" + colors +
                  ":2: '$0000FF' is hexadecimal: it means 255, which is #FF0000 (colour values "
                  "hold red in the low byte); the colour written #0000FF is 16711680\n" +
                  colors +
                  ":3: empty line: the colour slot keeps its previous value, 0 in a fresh run, "
                  "which matches black pixels\n" +
                  colors + ":4: 'red' is not a valid integer value\n" + colors +
                  ": colour 255 is on lines 1 and 2; the pair on line 2 wins (item 'ten')\n" +
                  "6 problems found.\n");
}

// A byte 0 ends every reading of a list file, so lists of one length can hide lines past it, in
// the items, the colours or the names.
TEST_F(CheckCommandTest, AByteZeroThatCutsAListShortIsAProblem) {
    for (const std::string file : {"listId.txt", "ListColor.txt", "ListName.txt"}) {
        // All three files are written anew in each round, as the round before left one of them cut
        // short.
        const std::string dir = writeLists("lists", {"1", "2"}, {"255", "65280"});
        writeFile("lists/ListName.txt", "one\r\ntwo\r\n");
        const std::string cut = dir + Separator + file;
        // The added bytes are the zero, "7", a carriage return and a line feed, which makes the 4
        // in the message. The zero is built with a count because a literal "\0" passed as a C
        // string would be empty.
        writeFile("lists/" + file, testsupport::ReadAll(cut) + std::string(1, '\0') + "7\r\n");

        const RunResult result = run({"check", "--lists", dir});

        EXPECT_EQ(result.status, 1) << file;
        // One problem and no more: the "7" behind the zero is not read as a line, so the lists
        // still count as equally long.
        EXPECT_THAT(result.out,
                    EndsWith(cut + ":3: a byte 0 ends the list here: runs and the window "
                                   "read nothing after it (4 bytes); remove it to keep the "
                                   "rest\n1 problem found.\n"))
            << file;
    }
}

// A run refuses a first line that a byte-order mark spoils, and says so as check does.
TEST_F(CheckCommandTest, AConversionNamesTheByteOrderMarkCheckNames) {
    // The mark and the "1" are separate literals because the escape \xBF would otherwise take the
    // digit in as part of itself.
    const std::string dir = writeLists("lists",
                                       {"\xEF\xBB\xBF"
                                        "1",
                                        "2"},
                                       {"255", "65280"});
    const std::string picture = writePicture("p.bmp", Picture(1, 1, {255}));
    const std::string mark = "the file starts with a UTF-8 byte-order mark, which makes the first "
                             "line no number; save the file without it";

    const RunResult check = run({"check", "--lists", dir});
    const RunResult convert = run({"convert", picture, "-o", path("m.xml"), "--lists", dir});

    // The explanation is the same in both commands. The conversion also quotes the spoiled line,
    // mark included, and ends with a full stop.
    EXPECT_THAT(check.out, HasSubstr(":1: " + mark + "\n"));
    EXPECT_EQ(convert.status, 1);
    EXPECT_EQ(convert.err, "tilvrane-cli: " + dir + Separator +
                               "listId.txt:1: '\xEF\xBB\xBF"
                               "1' is not a valid integer value: " +
                               mark + ".\n");
}

// Without options the lists are looked for in the program's own folder. Missing files are no
// problem, so the status is 0.
TEST_F(CheckCommandTest, MissingFilesAreTheBuiltInLists) {
    const RunResult result = run({"check"});

    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out, StartsWith("Items:  " + path("app/listId.txt") +
                                       " is missing: the 11 built-in lines stand in\n" +
                                       "Colors: " + path("app/ListColor.txt") +
                                       " is missing: the 11 built-in lines stand in\n" +
                                       "Colour lines:\n  1: 13369395 = #3300CC\n"));
    EXPECT_THAT(result.out, EndsWith("\n  11: 65280 = #00FF00\nNo problems found.\n"));
}

TEST_F(CheckCommandTest, AListFileThatCannotBeReadFailsTheRun) {
    // A folder under the file's name exists but cannot be read as a file, even by root. It must
    // not be treated like a missing file, for which the built-in lines would stand in.
    std::filesystem::create_directory(path("app/listId.txt"));

    const RunResult result = run({"check"});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tilvrane-cli: Cannot open file \"" + path("app/listId.txt") +
                              "\". Is a directory.\n");
}

} // namespace
} // namespace clitest
