#include "lists/line_list.h"

#include "lists/list_file.h"
#include "tests/support/temp_dir.h"
#include "util/file_io.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using lists::LineList;

template <typename List> lists::Lines LinesOf(const List& list) {
    return list.firstLines(list.size());
}

template <typename List> std::string FileBytesOf(const List& list) {
    std::string bytes;
    list.writeFileBytes([&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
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
        ASSERT_EQ(FileBytesOf(list), lists::JoinLines(lines)) << round;
        ASSERT_EQ(LinesOf(LineList(lines)), lines) << round;

        // Read in pieces of a few bytes, a line end may fall between two pieces; only a byte 0
        // leaves part of the file out of the lines.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
            bool whole = false;
            ASSERT_EQ(LinesOf(LineList::FromFile(file.get(), "list.txt", piece, &whole)), lines)
                << round << ", pieces of " << piece;
            ASSERT_EQ(whole, bytes.find('\0') == std::string::npos) << round;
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
    EXPECT_EQ(FileBytesOf(list), "\r\n4444\r\n");
}

// Line ends are kept narrow while they fit and whole after that. With one-byte ends, a list passes
// that limit after 255 bytes, so random edits of a few lists cross it back and forth.
TEST(LineList, KeepsEveryLineAcrossTheNarrowEndLimit) {
    using TinyList = lists::BasicLineList<std::uint8_t>;
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        TinyList list;
        lists::Lines model;
        for (int step = 0; step < 60; ++step) {
            if (!model.empty() && random() % 3 == 0) {
                const std::size_t index = random() % model.size();
                list.erase(index);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
            } else {
                const std::string line(random() % 300, static_cast<char>('a' + step % 26));
                list.append(line);
                model.push_back(line);
            }
            ASSERT_EQ(LinesOf(list), model) << round << ", step " << step;
        }
        ASSERT_EQ(FileBytesOf(list), lists::JoinLines(model)) << round;
    }
}

TEST_F(LineListTest, ReadsAFilePastTheNarrowEndLimit) {
    const lists::Lines lines{std::string(200, 'a'), std::string(100, 'b'), "",
                             std::string(900, 'c'), "d"};
    testsupport::WriteAll(m_dir.file("list.txt"), lists::JoinLines(lines));
    const util::FileDescriptor file = util::OpenRegularFile(m_dir.file("list.txt"));
    EXPECT_EQ(LinesOf(lists::BasicLineList<std::uint8_t>::FromFile(file.get(), "list.txt", 64)),
              lines);
}

} // namespace
