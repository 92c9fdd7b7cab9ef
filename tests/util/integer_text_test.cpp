/*
 * Checks util::Trim and util::StrToInt against tables of named cases. Each table feeds a
 * parameterised test: one for trimmed text, one for accepted numbers and one for refused ones,
 * where the exception's message is compared too. A last test covers the shortened message for a
 * very long text.
 */
#include "util/integer_text.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

struct TrimCase {
    const char* name;
    // A std::string rather than a char pointer, because one case holds a NUL in the middle.
    std::string text;
    std::string trimmed;
};

void PrintTo(const TrimCase& c, std::ostream* os) {
    *os << c.name;
}

class TrimTest : public ::testing::TestWithParam<TrimCase> {};

// 33 is '!', so the blank (32) and the control characters go, while 0x7F and the bytes from 0x80
// up stay. Bytes must be compared as unsigned: as a signed char 0xA0 is -96 and would be dropped.
TEST_P(TrimTest, DropsOnlyBytesBelow33AtTheEnds) {
    EXPECT_EQ(util::Trim(GetParam().text), GetParam().trimmed);
}

// Literals are split where the next characters would join an escape: "\042" is a double quote and
// "\x7f42" one oversized number. The length 7 counts the four leading control characters, the two
// digits and \x1f, since a string made from the bare literal would end at its NUL.
INSTANTIATE_TEST_SUITE_P(Texts, TrimTest,
                         ::testing::Values(TrimCase{"Blanks", "  42  ", "42"},
                                           TrimCase{"ControlCharacters",
                                                    std::string("\t\r\n\0"
                                                                "42\x1f",
                                                                7),
                                                    "42"},
                                           TrimCase{"InnerBlankStays", " 4 2 ", "4 2"},
                                           TrimCase{"BlanksOnly", "   ", ""},
                                           TrimCase{"Empty", "", ""},
                                           TrimCase{"DeleteStays",
                                                    "\x7f"
                                                    "42",
                                                    "\x7f"
                                                    "42"},
                                           TrimCase{"HighBytesStay",
                                                    "\xa0"
                                                    "42\xff",
                                                    "\xa0"
                                                    "42\xff"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ValueCase {
    const char* name;
    const char* text;
    std::int32_t value;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class StrToIntAccepts : public ::testing::TestWithParam<ValueCase> {};

TEST_P(StrToIntAccepts, GivesTheValue) {
    EXPECT_EQ(util::StrToInt(GetParam().text), GetParam().value);
}

// Decimal text must fit a signed 32-bit value, but hex may fill all 32 bits and is then read as
// signed, so $FFFFFFFF is -1. The minus is applied afterwards and wraps: -$FFFFFFFF gives 1, and
// -$80000000 stays INT32_MIN. Leading zeros do not count towards the width.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToIntAccepts,
    ::testing::Values(ValueCase{"Decimal", "4608", 4608}, ValueCase{"LeadingZeros", "0042", 42},
                      ValueCase{"ManyLeadingZeros", "000000000000000042", 42},
                      ValueCase{"Plus", "+42", 42}, ValueCase{"Minus", "-42", -42},
                      ValueCase{"MinusZero", "-0", 0},
                      ValueCase{"Largest", "2147483647", 2147483647},
                      ValueCase{"Smallest", "-2147483648", INT32_MIN},
                      ValueCase{"Dollar", "$1F", 31}, ValueCase{"LowerX", "x1f", 31},
                      ValueCase{"UpperX", "X1F", 31}, ValueCase{"ZeroX", "0x1F", 31},
                      ValueCase{"ZeroUpperX", "0Xff", 255}, ValueCase{"NegativeHex", "-$1F", -31},
                      ValueCase{"HexAllOnesWraps", "$FFFFFFFF", -1},
                      ValueCase{"HexTopBit", "$80000000", INT32_MIN},
                      ValueCase{"NegatedHexTopBit", "-$80000000", INT32_MIN},
                      ValueCase{"NegatedHexAllOnes", "-$FFFFFFFF", 1},
                      ValueCase{"HexLeadingZeros", "$000000001F", 31}),
    [](const auto& info) { return std::string(info.param.name); });

struct RejectCase {
    const char* name;
    const char* text;
};

void PrintTo(const RejectCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class StrToIntRejects : public ::testing::TestWithParam<RejectCase> {};

TEST_P(StrToIntRejects, NamesTheText) {
    const std::string text = GetParam().text;
    try {
        util::StrToInt(text);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
    }
}

// The limits are tested one step outside: 2147483648, -2147483649 and $100000000, which needs 33
// bits. A prefix needs at least one digit after it, and the sign must come before the prefix, so
// "$-1" is refused while "-$1F" is accepted.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToIntRejects,
    ::testing::Values(RejectCase{"Empty", ""}, RejectCase{"DecimalTooLarge", "2147483648"},
                      RejectCase{"DecimalTooSmall", "-2147483649"},
                      RejectCase{"FarTooLarge", "99999999999999999999"},
                      RejectCase{"HexTooLarge", "$100000000"}, RejectCase{"DollarAlone", "$"},
                      RejectCase{"ZeroXAlone", "0x"}, RejectCase{"XAlone", "x"},
                      RejectCase{"SignAlone", "-"}, RejectCase{"TwoSigns", "--5"},
                      RejectCase{"SignAfterPrefix", "$-1"}, RejectCase{"InnerBlank", "4 2"},
                      RejectCase{"TrailingLetter", "42a"}, RejectCase{"Exponent", "1e3"},
                      RejectCase{"DoubleZeroX", "00x1F"}, RejectCase{"HexLetterInDecimal", "1F"},
                      RejectCase{"NotHexDigit", "$1G"}, RejectCase{"Fraction", "4.0"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A list line of megabytes is named by its start, so that its message stays readable and quick.
TEST(StrToIntRejects, QuotesALongTextByItsStart) {
    // The x at the very end makes the text invalid whatever is done about the digits. The message
    // must hold the first QuotedTextLimit characters followed by three dots, not all ten million.
    const std::string text = std::string(10'000'000, '7') + "x";
    try {
        util::StrToInt(text);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "'" + text.substr(0, util::QuotedTextLimit) +
                                             "...' is not a valid integer value");
    }
}

} // namespace
