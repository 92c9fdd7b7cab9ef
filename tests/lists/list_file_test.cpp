#include "lists/list_file.h"

#include <gtest/gtest.h>

namespace {

using lists::Lines;

struct SplitCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, SplitsAtEveryKindOfLineEnd) {
    EXPECT_EQ(lists::SplitLines(GetParam().bytes), GetParam().lines);
}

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
    const Lines lines{"1", "", "  2", "abc", "\xEF\xBB\xBF"};
    EXPECT_EQ(lists::SplitLines(lists::JoinLines(lines)), lines);
}

} // namespace
