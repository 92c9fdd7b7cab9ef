/*
 * Checks how util::LineStore splits text into lines and joins them with CR LF, and how
 * util::SaveLines puts them into a file. setText replaces the content and splits at each break,
 * while appendLine adds its argument as one line even if that holds a break; several cases turn on
 * this difference. Saving is tested for the bytes written and for failures, after which an
 * existing file must be unchanged.
 */
#include "util/line_store.h"

#include "tests/support/document_text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testsupport::Declaration;
using testsupport::JoinCrLf;
using testsupport::MapTag;
using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;
using util::LineStore;

// The map header as the Start command appends it: one line holding an LF.
const std::string kHeader = Declaration + "\n" + MapTag;

std::vector<std::string> LinesOf(const LineStore& store) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < store.lineCount(); ++i) {
        lines.emplace_back(store.line(i));
    }
    return lines;
}

// Each line is at least 43 bytes with its CR LF, so 1000 of them come to 43,000 bytes or more.
std::string TileLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "<tile x=\"" + std::to_string(20 + i) + "\" y=\"20\" z=\"7\" ground=\"4608\"/>\r\n";
    }
    return text;
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name;
}

class Split : public testing::TestWithParam<SplitCase> {};

TEST_P(Split, GivesTheLinesAndJoinsThemWithCrLf) {
    const SplitCase& c = GetParam();
    LineStore store;
    // Fills the store first, so that a setText that added to the old lines instead of replacing
    // them would show.
    store.setText("stale\r\ncontent");
    store.setText(c.text);
    EXPECT_EQ(LinesOf(store), c.lines);
    EXPECT_EQ(store.text(), JoinCrLf(c.lines));
    std::size_t longest = 0;
    for (const auto& line : c.lines) {
        longest = std::max(longest, line.size());
    }
    EXPECT_EQ(store.longestLine(), longest);

    // Read back as a whole text, a last empty line is gone: the break before it now ends the text.
    std::vector<std::string> readBack = c.lines;
    // The lines {"a", ""} join to "a\r\n", which splits into {"a"} alone, and {""} joins to an
    // empty text, which has no lines.
    if (!readBack.empty() && readBack.back().empty()) {
        readBack.pop_back();
    }
    LineStore again;
    again.setText(store.text());
    EXPECT_EQ(LinesOf(again), readBack);
}

// A CR LF pair is one break and a lone CR or LF is one each, so LF CR is two. "a\r\r\nb" reads as
// CR, then CR LF, with an empty line between. A break ends its line, so a trailing one adds no
// further line: "\r\n" is one empty line and "" is none.
INSTANTIATE_TEST_SUITE_P(
    LineStore, Split,
    testing::Values(
        SplitCase{"Empty", "", {}}, SplitCase{"NoBreak", "abc", {"abc"}},
        SplitCase{"CrLf", "a\r\nb", {"a", "b"}}, SplitCase{"LoneCr", "a\rb", {"a", "b"}},
        SplitCase{"LoneLf", "a\nb", {"a", "b"}},
        SplitCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
        SplitCase{"CrCrIsTwoBreaks", "a\r\rb", {"a", "", "b"}},
        SplitCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
        SplitCase{"Mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        SplitCase{"TrailingCrLf", "a\r\n", {"a"}}, SplitCase{"TrailingCr", "a\r", {"a"}},
        SplitCase{"TrailingLf", "a\n", {"a"}}, SplitCase{"TrailingLfCr", "a\n\r", {"a", ""}},
        SplitCase{"TwoTrailingBreaks", "a\r\n\r\n", {"a", ""}}, SplitCase{"OnlyCrLf", "\r\n", {""}},
        SplitCase{"OnlyCr", "\r", {""}}, SplitCase{"OnlyLf", "\n", {""}},
        SplitCase{"LeadingBreaks", "\r\n\nx", {"", "", "x"}},
        SplitCase{"Header", kHeader, {Declaration, MapTag}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(LineStore, AppendedLineKeepsItsBreakUntilTheTextIsSplitAgain) {
    LineStore store;
    store.setText("");
    store.appendLine(kHeader);
    ASSERT_EQ(store.lineCount(), 1u);
    EXPECT_EQ(store.line(0), kHeader);
    EXPECT_EQ(store.text(), kHeader);

    store.appendLine("</map>");
    EXPECT_EQ(LinesOf(store), (std::vector<std::string>{kHeader, "</map>"}));

    // Splitting the joined text cuts the header at its LF, so the two stored lines become three.
    store.setText(store.text());
    EXPECT_EQ(store.lineCount(), 3u);
    EXPECT_EQ(store.line(0), Declaration);
    EXPECT_EQ(store.line(2), "</map>");
}

TEST(LineStore, AppendsEmptyLinesAndLinesOfItsOwn) {
    LineStore store;
    store.appendLine("");
    // One empty line and no lines both join to an empty text; lineCount tells them apart.
    EXPECT_EQ(store.lineCount(), 1u);
    EXPECT_EQ(store.text(), "");
    store.appendLine("ab");
    // The argument comes from the store itself, so the append must still copy it rightly if the
    // store's memory moves while growing. The loop repeats this 100 times: one empty line, two
    // with "ab" and 100 copies make 103.
    store.appendLine(store.line(1));
    for (int i = 0; i < 100; ++i) {
        store.appendLine(store.line(store.lineCount() - 1));
    }
    EXPECT_EQ(store.lineCount(), 103u);
    EXPECT_EQ(store.line(102), "ab");
    EXPECT_EQ(store.text().substr(0, 6), "\r\nab\r\n");
}

TEST(LineStore, ClearLeavesNoLines) {
    LineStore store;
    store.setText("a\r\nb");
    store.clear();
    EXPECT_EQ(store.lineCount(), 0u);
    EXPECT_EQ(store.text(), "");
    EXPECT_EQ(store.longestLine(), 0u);
}

TEST(LineStore, LineAtMapsOffsetsOfTheJoinedText) {
    LineStore store;
    store.setText("ab\r\n\r\ncd");
    // Offsets: a0 b1 CR2 LF3 | CR4 LF5 | c6 d7
    const std::size_t expected[] = {0, 0, 0, 0, 1, 1, 2, 2, 2};
    for (std::size_t offset = 0; offset < std::size(expected); ++offset) {
        EXPECT_EQ(store.lineAt(offset), expected[offset]) << "offset " << offset;
    }
    EXPECT_EQ(store.lineStart(2), 6u);
}

// Saving: the bytes of the document as the map flow leaves it.
struct SaveCase {
    const char* name;
    void (*fill)(LineStore&);
    std::string bytes;
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

class Save : public testing::TestWithParam<SaveCase> {};

TEST_P(Save, WritesTheLinesWithCrLfBetweenThem) {
    TempDir dir;
    const auto path = dir.file("map.xml");
    // In the shorter cases a tail of this text would show if the file were overwritten without
    // being cut.
    WriteAll(path, "an older and longer document that is replaced");
    LineStore store;
    GetParam().fill(store);
    util::SaveLines(store, path);
    EXPECT_EQ(ReadAll(path), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    LineStore, Save,
    testing::Values(SaveCase{"CompletedRun",
                             [](LineStore& s) {
                                 // The setText below cuts the header at its LF, so this case saves
                                 // it with CR LF; HeaderOnly is never split and keeps the bare LF.
                                 // The break after the tile ends its line, so "</map>" follows
                                 // with no empty line between.
                                 s.appendLine(kHeader);
                                 s.setText(
                                     s.text() +
                                     "\r\n<tile x=\"20\" y=\"20\" z=\"7\" ground=\"4608\"/>\r\n");
                                 s.appendLine("</map>");
                             },
                             Declaration + "\r\n" + MapTag +
                                 "\r\n<tile x=\"20\" y=\"20\" z=\"7\" ground=\"4608\"/>\r\n</map>"},
                    SaveCase{"HeaderOnly", [](LineStore& s) { s.appendLine(kHeader); }, kHeader},
                    SaveCase{"NoLines", [](LineStore&) {}, ""},
                    SaveCase{"OneEmptyLine", [](LineStore& s) { s.appendLine(""); }, ""},
                    SaveCase{"LoneBreaksBecomeCrLf", [](LineStore& s) { s.setText("a\nb\rc\n"); },
                             "a\r\nb\r\nc"}),
    [](const testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

TEST(SaveLines, IntoAMissingFolderNamesTheFile) {
    TempDir dir;
    const auto path = dir.file("missing/map.xml");
    LineStore store;
    store.setText("x");
    try {
        util::SaveLines(store, path);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + path + "\". No such file or directory");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST(SaveLines, ToAFullDeviceIsAStreamWriteError) {
    LineStore store;
    store.setText("<map>\r\n</map>");
    try {
        // On Linux this device opens normally and refuses writes for want of space, so the error
        // comes from writing, not from opening.
        util::SaveLines(store, "/dev/full");
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Stream write error");
    }
}

TEST(LineStore, FailedSaveLeavesTheOldFileWhole) {
    TempDir dir;
    const auto path = dir.file("map.xml");
    WriteAll(path, "the saved document");
    LineStore store;
    store.setText(TileLines(1000));
    {
        // The text is about ten times this limit, so the save fails partway. The braces end the
        // limit before the folder is examined.
        testsupport::FileSizeLimit limit(4096);
        EXPECT_THROW(util::SaveLines(store, path), std::runtime_error);
    }
    EXPECT_EQ(ReadAll(path), "the saved document");
    // One entry means that no temporary file was left beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
