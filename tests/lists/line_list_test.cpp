#include "lists/line_list.h"

#include "lists/list_file.h"
#include "tests/support/temp_dir.h"
#include "util/file_io.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using lists::LineList;

lists::Lines LinesOf(const LineList& list) {
    return list.firstLines(list.size());
}

// The compact list splits and joins exactly as the plain lines do, on any bytes.
class LineListTest : public testing::Test {
protected:
    testsupport::TempDir m_dir;
};

TEST_F(LineListTest, SplitsAndJoinsAsThePlainLinesDo) {
    std::mt19937 random(16);
    const std::string alphabet = std::string("ab 7\r\n\r\n\t") + '\0' + "\xE9";
    for (int round = 0; round < 500; ++round) {
        std::string bytes;
        const std::size_t length = random() % 40;
        for (std::size_t i = 0; i < length; ++i) {
            bytes += alphabet[random() % alphabet.size()];
        }
        testsupport::WriteAll(m_dir.file("list.txt"), bytes);
        const util::FileDescriptor file = util::OpenRegularFile(m_dir.file("list.txt"));
        const LineList list = LineList::FromFile(file.get(), "list.txt");
        const lists::Lines lines = lists::SplitLines(bytes);
        ASSERT_EQ(LinesOf(list), lines) << round;
        ASSERT_EQ(list.fileBytes(), lists::JoinLines(lines)) << round;
        ASSERT_EQ(LineList(lines), list) << round;

        // Read in pieces of a few bytes, a line end may fall between two pieces.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
            ASSERT_EQ(LinesOf(LineList::FromFile(file.get(), "list.txt", piece)), lines)
                << round << ", pieces of " << piece;
        }
    }
}

TEST(LineList, AppendsAndErasesAnywhere) {
    LineList list(lists::Lines{"1", "22", "", "4444"});
    list.erase(1);
    EXPECT_EQ(LinesOf(list), (lists::Lines{"1", "", "4444"}));
    list.append("5");
    list.erase(0);
    list.erase(2);
    EXPECT_EQ(LinesOf(list), (lists::Lines{"", "4444"}));
    EXPECT_EQ(list.firstLines(1), lists::Lines{""});
    EXPECT_EQ(list.firstLines(9).size(), 2u);
    EXPECT_EQ(list.fileBytes(), "\r\n4444\r\n");
}

} // namespace
