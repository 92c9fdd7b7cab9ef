/*
 * Checks that control bytes from outside text reach the terminal only as visible escapes. The
 * escaping function is tested on its own with a table of byte sequences, then through the convert
 * and check commands with a list entry that holds terminal codes. The program's own line breaks
 * are the exception and must survive.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include "cli/error_output.h"
#include "cli/terminal_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace clitest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct EscapeCase {
    std::string name;
    std::string text;
    std::string shown;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class EscapeControlBytesTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeControlBytesTest, ShowsControlBytesAsHexadecimalEscapes) {
    EXPECT_EQ(cli::EscapeControlBytes(GetParam().text), GetParam().shown);
}

// The bytes C2 9B encode U+009B, a control character, and are escaped, while C2 A0 is U+00A0, just
// past that range, and stays. Stray bytes, overlong forms such as C0 AF and the surrogate ED A0 80
// are not valid UTF-8 and are escaped byte by byte. The length 6 keeps the NUL inside the string,
// and "\x9b" is split from "2J" because a hexadecimal escape would swallow the 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeControlBytesTest,
    testing::Values(EscapeCase{"PlainText", "'1x' is not valid", "'1x' is not valid"},
                    EscapeCase{"EscapeAndBell", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
                    EscapeCase{"TabNulAndDelete", std::string("a\tb\0c\x7f", 6),
                               "a\\x09b\\x00c\\x7f"},
                    EscapeCase{"Utf8ControlCharacter",
                               "\xc2\x9b"
                               "2J",
                               "\\xc2\\x9b2J"},
                    EscapeCase{"Utf8LettersStay", "caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"},
                    EscapeCase{"BytesThatAreNotUtf8", "caf\xe9 \xff\xc3", "caf\\xe9 \\xff\\xc3"},
                    EscapeCase{"OverlongAndSurrogateForms", "\xc0\xaf\xed\xa0\x80",
                               "\\xc0\\xaf\\xed\\xa0\\x80"},
                    EscapeCase{"FourByteCharactersStay", "\xf0\x9f\x97\xba", "\xf0\x9f\x97\xba"},
                    EscapeCase{"LineFeed", "a\nb", "a\\x0ab"}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

TEST(PrintError, KeepsTheLineBreakOfTheProgramsOwnMessage) {
    std::ostringstream err;
    // The line feed passes through here, though EscapeControlBytes would turn it into \x0a.
    // PrintError adds the program's name, the full stop and the last line feed.
    cli::PrintError(err, "System Error.  Code: 12.\nCannot allocate memory");
    EXPECT_EQ(err.str(), "tilvrane-cli: System Error.  Code: 12.\nCannot allocate memory.\n");
}

class ControlBytesInListsTest : public testing::Test, public CliRunner {};

TEST_F(ControlBytesInListsTest, MessagesAndReportsNeverCarryThemRaw) {
    // The literal is split before the 3, which would otherwise be read as part of the \x07 escape.
    const std::string lists = writeLists("lists",
                                         {"1", "2\x1b[2J\x07"
                                               "3"},
                                         {"255", "65280"});
    const std::string picture = writePicture("p.bmp", Picture(1, 1, {Red}));

    const RunResult convert = run({"convert", picture, "--lists", lists});
    const RunResult check = run({"check", "--lists", lists});

    EXPECT_EQ(convert.status, 1);
    EXPECT_THAT(convert.err, HasSubstr("'2\\x1b[2J\\x073' is not a valid integer value"));
    EXPECT_EQ(check.status, 1);
    EXPECT_THAT(check.out, HasSubstr("'2\\x1b[2J\\x073' is not a valid integer value"));
    // The escaped form being present does not exclude a raw copy elsewhere in the text.
    for (const std::string& text : {convert.err, check.out}) {
        EXPECT_THAT(text, Not(HasSubstr("\x1b")));
        EXPECT_THAT(text, Not(HasSubstr("\x07")));
    }
}

} // namespace
} // namespace clitest
