/*
 * Checks that util::DigitsOnly filters a text down to its ASCII digits, and that the util folder
 * functions return a folder with its closing slash.
 */
#include "util/app_dir.h"
#include "util/file_io.h"
#include "util/text_routines.h"

#include <gtest/gtest.h>

namespace {

struct DigitsCase {
    const char* text;
    const char* digits;
};

void PrintTo(const DigitsCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class DigitsOnlyTest : public ::testing::TestWithParam<DigitsCase> {};

// No number is parsed: the minus of "-42" is dropped like a letter, and the zeros of "0012" stay.
TEST_P(DigitsOnlyTest, KeepsOnlyAsciiDigitsInOrder) {
    EXPECT_EQ(util::DigitsOnly(GetParam().text), GetParam().digits);
}

INSTANTIATE_TEST_SUITE_P(Texts, DigitsOnlyTest,
                         ::testing::Values(DigitsCase{"a1 b-2c3", "123"}, DigitsCase{"-42", "42"},
                                           DigitsCase{"0012", "0012"}, DigitsCase{"abc", ""},
                                           DigitsCase{"", ""},
                                           // superscript two and three in the ANSI code page
                                           DigitsCase{"\xB2\xB3"
                                                      "7",
                                                      "7"}));

TEST(AppDir, IsTheFolderOfTheRunningProgramWithOneSlash) {
    EXPECT_EQ(util::DirectoryOf("/opt/tilvrane/tilvrane"), "/opt/tilvrane/");
    EXPECT_EQ(util::DirectoryOf("tilvrane"), "./");
    const std::string dir = util::AppDir();
    // An empty text would make size() - 1 below wrap around.
    ASSERT_FALSE(dir.empty());
    // With the last character cut off, the one before it must not be a slash too.
    EXPECT_NE(dir.substr(0, dir.size() - 1).back(), '/');
    // As the system writes the folder, which on Windows has a drive and backslashes.
    EXPECT_TRUE(util::SameFile(dir, std::string(TILVRANE_BINARY_DIR) + "/bin/")) << dir;
}

} // namespace
