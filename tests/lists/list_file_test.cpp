/*
 * Pins down how the bytes of a list are cut into lines, how lines are joined again, and what a
 * read does with a path that leads to something other than a regular file. Splitting runs over a
 * table of byte strings, joining over fixed examples, and one test feeds joined lines back into
 * the split. The refusals have a table of their own, where each case builds its obstacle in a
 * fresh temporary folder and the exact error text is compared.
 */
#include "lists/list_file.h"

#include "tests/support/temp_dir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>

namespace {

using lists::Lines;

struct SplitCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name when a check fails,
// instead of a dump of the object.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, SplitsAtEveryKindOfLineEnd) {
    EXPECT_EQ(lists::SplitLines(GetParam().bytes), GetParam().lines);
}

// Byte strings that hold a zero pass an explicit length, since a plain literal would end at that
// zero. Literals are broken where a digit follows an escape, because the digit would otherwise be
// taken into the escape. In StopsAtByteZero the length 9 runs up to the second CR LF and leaves
// out the 5; the expected lines are 12 and 3, the 3 being kept although no line end follows it.
INSTANTIATE_TEST_SUITE_P(
    Files, SplitLinesTest,
    ::testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"OnlyCrLf", "\r\n", {""}},
                      SplitCase{"CrLf", "1\r\n2\r\n", {"1", "2"}},
                      SplitCase{"Lf", "1\n2\n", {"1", "2"}}, SplitCase{"Cr", "1\r2\r", {"1", "2"}},
                      SplitCase{"NoFinalEnd", "1\r\n2", {"1", "2"}},
                      SplitCase{"LfCrIsTwoEnds", "1\n\r2", {"1", "", "2"}},
                      SplitCase{"EmptyLinesInside", "1\r\n\r\n\n2", {"1", "", "", "2"}},
                      SplitCase{"StopsAtByteZero",
                                std::string("12\r\n3\0"
                                            "4\r\n5",
                                            9),
                                {"12", "3"}},
                      SplitCase{"ZeroFirst",
                                std::string("\0"
                                            "1\r\n",
                                            4),
                                {}},
                      SplitCase{"ByteOrderMarkKept",
                                "\xEF\xBB\xBF"
                                "42\r\n",
                                {"\xEF\xBB\xBF"
                                 "42"}},
                      SplitCase{"NothingTrimmed", " 4 2 \t\r\nabc", {" 4 2 \t", "abc"}}),
    [](const auto& info) { return info.param.name; });

TEST(JoinLines, EveryLineEndsInCrLf) {
    EXPECT_EQ(lists::JoinLines({}), "");
    EXPECT_EQ(lists::JoinLines({""}), "\r\n");
    EXPECT_EQ(lists::JoinLines({"4608", "", " x\xFF"}), "4608\r\n\r\n x\xFF\r\n");
}

TEST(JoinLines, RoundTripsThroughSplit) {
    // None of these lines holds a CR, an LF or a byte 0, any of which would make the split give
    // back other lines than went in.
    const Lines lines{"1", "", "  2", "abc", "\xEF\xBB\xBF"};
    EXPECT_EQ(lists::SplitLines(lists::JoinLines(lines)), lines);
}

struct NotAFileCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason;
};

void PrintTo(const NotAFileCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadListFileOf : public ::testing::TestWithParam<NotAFileCase> {};

// Neither waits for a writer nor reads without end: refused at once, as an unreadable file is.
TEST_P(ReadListFileOf, SomethingThatIsNoFileIsRefused) {
    testsupport::TempDir dir;
    const auto path = dir.file("listId.txt");
    GetParam().make(path);
    try {
        lists::ReadListFile(path);
        // FAIL leaves the test body, so a read that returns normally cannot pass for a refusal.
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path + "\". " + GetParam().reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadListFileOf,
    ::testing::Values(
        NotAFileCase{"Fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); },
                     "Not a regular file"},
        NotAFileCase{"LinkToDevZero",
                     [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
                     "Not a regular file"},
        NotAFileCase{"Folder", [](const std::string& p) { std::filesystem::create_directory(p); },
                     "Is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadListFile, ALinkToAFileReadsTheFile) {
    testsupport::TempDir dir;
    testsupport::WriteAll(dir.file("real.txt"), "1\r\n2\r\n");
    // The target is relative, so it is resolved from the folder that holds the link and not from
    // the working directory of the test.
    std::filesystem::create_symlink("real.txt", dir.file("listId.txt"));
    EXPECT_EQ(lists::ReadListFile(dir.file("listId.txt")), (Lines{"1", "2"}));
}

} // namespace
