/*
 * Checks a store of text lines from splitting to saving. LinesOf reads a store out into plain
 * strings and TileLines builds input of any length, so most cases compare the store with content
 * worked out apart from it. Three tables each drive one test body: splitting by setText, the
 * hand-over of a finished buffer to appendTerminatedLines, and the bytes that saveTo writes. The
 * sequence that recurs is to append the header as one line, set the joined text again so that its
 * inner LF becomes a line border, hand over the tiles, then append the closing tag.
 */
#include "widgets/line_store.h"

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
using widgets::LineStore;

// The map header as the Start command appends it: one line holding an LF.
const std::string kHeader = Declaration + "\n" + MapTag;

// Copies each line into a string of its own, so the result does not depend on the store and a
// whole document compares in one expectation.
std::vector<std::string> LinesOf(const LineStore& store) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < store.lineCount(); ++i) {
        lines.emplace_back(store.line(i));
    }
    return lines;
}

// Every line ends in CR LF, the last one too, which is the form appendTerminatedLines asks for.
// TileLines(3) gives x from 20 to 22, and a count of 0 gives empty text.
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

// GoogleTest finds this overload through the argument's namespace, so a failure shows the case
// name instead of the raw bytes of the struct.
void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name;
}

class Split : public testing::TestWithParam<SplitCase> {};

TEST_P(Split, GivesTheLinesAndJoinsThemWithCrLf) {
    const SplitCase& c = GetParam();
    LineStore store;
    // The first text makes leftovers visible: for the Empty case the second call must bring the
    // count from two lines back to none.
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
    // For "a\n\r" the lines are "a" and "", joined as "a\r\n", which reads back as just "a". A
    // single empty line joins to "" and reads back as no lines at all.
    if (!readBack.empty() && readBack.back().empty()) {
        readBack.pop_back();
    }
    LineStore again;
    again.setText(store.text());
    EXPECT_EQ(LinesOf(again), readBack);
}

// CR LF is one break, and a lone CR or LF is one too, so "\n\r" counts as two. In "a\r\r\nb" the
// first CR stands alone and the second pairs with the LF, which leaves one empty line between. A
// break ends a line rather than opening the next: "a\r\n" is one line, "a\r\n\r\n" is two.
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

    // Splitting now sees the LF inside the header as a break, so two stored lines become three and
    // the closing tag moves from index 1 to 2.
    store.setText(store.text());
    EXPECT_EQ(store.lineCount(), 3u);
    EXPECT_EQ(store.line(0), Declaration);
    EXPECT_EQ(store.line(2), "</map>");
}

TEST(LineStore, AppendsEmptyLinesAndLinesOfItsOwn) {
    LineStore store;
    store.appendLine("");
    EXPECT_EQ(store.lineCount(), 1u);
    // One empty line and no lines give the same text; only lineCount tells them apart.
    EXPECT_EQ(store.text(), "");
    store.appendLine("ab");
    // The appended text is read from the store itself, so an append that grows the storage must
    // still add the right bytes. The hundred repeats give it many chances to grow.
    store.appendLine(store.line(1));
    for (int i = 0; i < 100; ++i) {
        store.appendLine(store.line(store.lineCount() - 1));
    }
    // The empty line, "ab", its copy and the hundred from the loop make 103, so the last index is
    // 102.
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

// The scan's hand-over, whichever way the buffer is taken in.
struct HandOverCase {
    const char* name;
    std::string current; // set as one appended line, as the map header is
    std::string tiles;
    std::size_t extraCapacity;
};

void PrintTo(const HandOverCase& c, std::ostream* out) {
    *out << c.name;
}

class HandOver : public testing::TestWithParam<HandOverCase> {};

TEST_P(HandOver, EqualsSettingTheJoinedText) {
    const HandOverCase& c = GetParam();
    LineStore store;
    store.appendLine(c.current);
    // Turns the one appended line into its real lines: the header's LF becomes a border, so the
    // hand-over starts from two lines.
    store.setText(store.text());
    LineStore expected;
    expected.setText(store.text() + "\r\n" + c.tiles);

    std::string tiles;
    // Reserving before the assignment gives the buffer its spare room, and the move below passes
    // that capacity on with the text.
    tiles.reserve(c.tiles.size() + c.extraCapacity);
    tiles = c.tiles;
    store.appendTerminatedLines(std::move(tiles));

    EXPECT_EQ(LinesOf(store), LinesOf(expected));
    EXPECT_EQ(store.text(), expected.text());
    EXPECT_EQ(store.longestLine(), expected.longestLine());
    store.appendLine("</map>");
    EXPECT_EQ(store.line(store.lineCount() - 1), "</map>");
}

// The 200 tile lines take 8720 bytes: 80 lines of 43 and 120 of 44. A spare 400 is under a
// twentieth of that, while 100000 is more than eleven times as much. NoTiles shows that empty text
// is accepted and adds no line, and LongCurrentText has far more text in the store than in the
// buffer.
INSTANTIATE_TEST_SUITE_P(
    LineStore, HandOver,
    testing::Values(HandOverCase{"HeaderAndTiles", kHeader, TileLines(3), 0},
                    HandOverCase{"BufferTakenOver", kHeader, TileLines(200), 400},
                    HandOverCase{"BufferTooRoomyIsCopied", kHeader, TileLines(200), 100000},
                    HandOverCase{"NoTiles", kHeader, "", 0},
                    HandOverCase{"EmptyTileLines", "x", "\r\n\r\n", 0},
                    HandOverCase{"LongCurrentText", TileLines(300) + "x", TileLines(2), 0}),
    [](const testing::TestParamInfo<HandOverCase>& info) { return info.param.name; });

TEST(LineStore, HandOverIntoAnEmptyStoreAddsJustTheLines) {
    LineStore store;
    // With no line before them, the new lines get no break in front, so no empty line appears at
    // index 0.
    store.appendTerminatedLines("a\r\n\r\nb\r\n");
    EXPECT_EQ(LinesOf(store), (std::vector<std::string>{"a", "", "b"}));
}

TEST(LineStore, HandOverRefusesTextThatDoesNotEndWithCrLf) {
    LineStore store;
    store.setText("kept");
    // A lone LF is not enough as an ending, and neither is a CR LF that stands only in the middle.
    for (const char* text : {"a", "\n", "a\r\nb"}) {
        EXPECT_THROW(store.appendTerminatedLines(text), std::invalid_argument) << text;
    }
    // A refused hand-over leaves the store as it was, so the check has to come before any change.
    EXPECT_EQ(LinesOf(store), std::vector<std::string>{"kept"});
}

// Memory: the joined bytes plus 16 bytes a line, with a little room for a closing line.
TEST(LineStore, KeepsTheDocumentOnceWithinSixteenBytesALine) {
    const std::string tiles = TileLines(20000);
    auto withinBound = [](const LineStore& store) {
        return store.allocatedBytes() <= store.joined().size() + 16 * store.lineCount() + 256;
    };

    LineStore set;
    set.setText(kHeader + "\n" + tiles);
    EXPECT_TRUE(withinBound(set));
    LineStore unixLines;
    // Each lone break takes two bytes once joined, so storage grows beyond the input. The 1000
    // empty lines have 999 breaks between them, 1998 bytes, and the bound comes to 1998 + 16000 +
    // 256 = 18254.
    unixLines.setText(std::string(1000, '\n'));
    EXPECT_TRUE(withinBound(unixLines));
    LineStore macLines;
    macLines.setText(std::string(1000, '\r'));
    EXPECT_TRUE(withinBound(macLines));

    // A tile line is about 45 bytes, so spare capacity as large as the text would cost about 45
    // bytes a line, well over the 16 allowed. Such a buffer cannot be kept as it is.
    for (const std::size_t extra : {std::size_t{0}, tiles.size() / 20, tiles.size()}) {
        LineStore store;
        store.appendLine(kHeader);
        store.setText(store.text());
        std::string buffer;
        buffer.reserve(tiles.size() + extra);
        buffer = tiles;
        store.appendTerminatedLines(std::move(buffer));
        EXPECT_TRUE(withinBound(store)) << "extra capacity " << extra;
        const std::size_t before = store.allocatedBytes();
        store.appendLine("</map>");
        EXPECT_EQ(store.allocatedBytes(), before) << "the closing line needs no new memory";
    }
}

// Saving: the bytes of the document as the map flow leaves it.
struct SaveCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing.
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
    // Old content that is longer than several of the new documents would show as a leftover tail
    // if the file were overwritten without being cut.
    WriteAll(path, "an older and longer document that is replaced");
    LineStore store;
    GetParam().fill(store);
    store.saveTo(path);
    EXPECT_EQ(ReadAll(path), GetParam().bytes);
}

// HeaderOnly keeps the LF inside its one appended line, because saving puts CR LF only between
// lines. CompletedRun sets the text again and so gets CR LF there too. NoLines and OneEmptyLine
// both give an empty file.
INSTANTIATE_TEST_SUITE_P(
    LineStore, Save,
    testing::Values(SaveCase{"CompletedRun",
                             [](LineStore& s) {
                                 s.appendLine(kHeader);
                                 s.setText(s.text());
                                 s.appendTerminatedLines(
                                     "<tile x=\"20\" y=\"20\" z=\"7\" ground=\"4608\"/>\r\n");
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

TEST(LineStore, SaveIntoAMissingFolderNamesTheFile) {
    TempDir dir;
    const auto path = dir.file("missing/map.xml");
    LineStore store;
    store.setText("x");
    try {
        store.saveTo(path);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + path + "\". No such file or directory");
    }
    // A failed save must not create the folder on its way.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST(LineStore, SaveToAFullDeviceIsAStreamWriteError) {
    LineStore store;
    store.setText("<map>\r\n</map>");
    try {
        // On Linux this device opens normally and fails each write for lack of space, so the error
        // comes from writing, not from opening. The 13 bytes may sit in a buffer first, so a
        // failing flush has to be noticed as well.
        store.saveTo("/dev/full");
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
    // The text to save is 43938 bytes, far above the limit of 4096 set below, so writing must stop
    // part way.
    store.setText(TileLines(1000));
    {
        // The inner block ends the limit's lifetime before the results are checked.
        testsupport::FileSizeLimit limit(4096);
        EXPECT_THROW(store.saveTo(path), std::runtime_error);
    }
    EXPECT_EQ(ReadAll(path), "the saved document");
    // One directory entry means that the failed save left no partly written file beside the old
    // one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
