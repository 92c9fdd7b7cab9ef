/*
 * Checks how the item list and the colour list are read from and written to their two files in one
 * folder. Every file test works in a fresh TempDir, puts raw bytes there with WriteAll, and goes
 * through the path functions of lists, so the file names are checked along with the content.
 * Loading and saving both take the item file first, and an exception there must leave the colour
 * file untouched. The built-in lists stand in for a file only when it is missing, not when it is
 * empty.
 */
#include "lists/list_store.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using lists::Lines;
using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;

// The two lists pair up by position: item 4608 goes with colour 13369395, item 2767 with 26112.
// Changing the order of one list alone breaks the pairing.
const Lines DefaultItems{"4608", "2767", "101", "724",  "231", "351",
                         "598",  "671",  "918", "4756", "6353"};
const Lines DefaultColors{"13369395", "26112",    "0",       "10066329", "10079487", "3368601",
                          "26367",    "16777164", "6710886", "52224",    "65280"};

// Both lists from the list files in `dir`.
lists::ListPair LoadFrom(const TempDir& dir) {
    return lists::LoadLists(lists::ItemListPath(dir.dir()), lists::ColorListPath(dir.dir()));
}

TEST(DefaultPairs, ElevenRowsInOrder) {
    EXPECT_EQ(lists::DefaultLines(lists::Column::Item), DefaultItems);
    EXPECT_EQ(lists::DefaultLines(lists::Column::Color), DefaultColors);
}

TEST(LoadLists, BothFilesMissingGivesTheDefaults) {
    TempDir dir;
    lists::ListPair loaded = LoadFrom(dir);
    EXPECT_EQ(loaded.items, DefaultItems);
    EXPECT_EQ(loaded.colors, DefaultColors);
}

TEST(LoadLists, EachFileDecidesForItsOwnList) {
    TempDir dir;
    WriteAll(dir.file("listId.txt"), "1\n2");
    // The file ends without a line break, and its last line "2" still counts.
    lists::ListPair loaded = LoadFrom(dir);
    EXPECT_EQ(loaded.items, (Lines{"1", "2"}));
    EXPECT_EQ(loaded.colors, DefaultColors);

    // The second half swaps the roles: the item file is now missing and the colour file exists
    // with no bytes.
    std::filesystem::remove(dir.file("listId.txt"));
    WriteAll(dir.file("ListColor.txt"), "");
    loaded = LoadFrom(dir);
    EXPECT_EQ(loaded.items, DefaultItems);
    EXPECT_TRUE(loaded.colors.empty()) << "an empty file is an empty list, not the defaults";
}

// Needs a file system that tells upper from lower case; on one that does not, these files would be
// found and give "7".
TEST(LoadLists, NamesAreCaseExact) {
    TempDir dir;
    WriteAll(dir.file("ListId.txt"), "7\r\n");
    WriteAll(dir.file("listcolor.txt"), "7\r\n");
    lists::ListPair loaded = LoadFrom(dir);
    EXPECT_EQ(loaded.items, DefaultItems);
    EXPECT_EQ(loaded.colors, DefaultColors);
}

TEST(LoadLists, UnreadableItemFileStopsBeforeTheColourFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("listId.txt")); // exists, cannot be read as a file
    WriteAll(dir.file("ListColor.txt"), "255\r\n");
    lists::ListPair loaded;
    try {
        loaded = LoadFrom(dir);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + dir.file("listId.txt") + "\". Is a directory");
    }
    EXPECT_TRUE(loaded.colors.empty());
}

// The window writes each list on its own, items first; a failure on the item file leaves the
// colour file to the next save.
void WriteBoth(const std::string& dir, const Lines& items, const Lines& colors) {
    // The first call throws on failure, so the second is then not reached. Swapping the two would
    // break the tests for a failed or missing item file.
    lists::WriteLineList(lists::ItemListPath(dir), lists::LineList(items));
    lists::WriteLineList(lists::ColorListPath(dir), lists::LineList(colors));
}

TEST(WriteLineList, WritesBothFilesByteExact) {
    TempDir dir;
    WriteBoth(dir.dir(), {"4608", "", " 7"}, {});
    // Each line gets its own CR LF, the last one too, and an empty line is a bare CR LF. Leading
    // blanks survive. A list without lines gives a file of zero bytes.
    EXPECT_EQ(ReadAll(dir.file("listId.txt")), "4608\r\n\r\n 7\r\n");
    EXPECT_EQ(ReadAll(dir.file("ListColor.txt")), "");
    lists::ListPair loaded = LoadFrom(dir);
    EXPECT_EQ(loaded.items, (Lines{"4608", "", " 7"}));
    EXPECT_TRUE(loaded.colors.empty()) << "an empty list stays empty at the next start";
}

TEST(WriteLineList, FailedItemFileKeepsOldFilesAndSkipsTheColourFile) {
    TempDir dir;
    WriteAll(dir.file("listId.txt"), "old items\r\n");
    WriteAll(dir.file("ListColor.txt"), "old colours\r\n");
    // 500 lines of "4608" with CR LF need 3000 bytes, far above the limit of 100 set below.
    const Lines many(500, "4608");
    {
        // The inner block ends the limit's life before the files are read back.
        testsupport::FileSizeLimit limit(100);
        EXPECT_THROW(WriteBoth(dir.dir(), many, {"1"}), std::runtime_error);
    }
    EXPECT_EQ(ReadAll(dir.file("listId.txt")), "old items\r\n");
    EXPECT_EQ(ReadAll(dir.file("ListColor.txt")), "old colours\r\n");
}

TEST(WriteLineList, MissingFolderNamesTheItemFile) {
    TempDir dir;
    // The trailing slash is needed because folder and file name are simply joined, as the expected
    // message shows.
    const std::string gone = dir.dir() + "gone/";
    try {
        WriteBoth(gone, {"1"}, {"2"});
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + gone + "listId.txt\". No such file or directory");
    }
}

} // namespace
