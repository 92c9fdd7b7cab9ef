#pragma once

#include "lists/default_pairs.h"
#include "lists/line_list.h"
#include "lists/list_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace lists {

inline constexpr const char* ItemListFileName = "listId.txt";
inline constexpr const char* ColorListFileName = "ListColor.txt";
inline constexpr const char* ListLockFileName = "lists.lock";
// The optional third list: line i names pair i.
inline constexpr const char* NameListFileName = "ListName.txt";
// The optional fourth list: line i lists the variants of pair i (see mapgen::ParseVariantLine).
inline constexpr const char* VariantListFileName = "ListVariant.txt";

// The two lists that pair up by position: item numbers and colour values.
struct ListPair {
    Lines items;
    Lines colors;
};

// Paths of the two list files in `dir`, which ends in a separator.
std::string ItemListPath(const std::string& dir);
std::string ColorListPath(const std::string& dir);

// The name list that goes with the item file `itemPath`: NameListFileName in its folder.
std::string NameListPath(const std::string& itemPath);
// The variant list that goes with the item file `itemPath`: VariantListFileName in its folder.
std::string VariantListPath(const std::string& itemPath);

// The lock file that every writer of the two list files holds (see util::FileLock) while it
// writes the pair, so that two writers never leave the items of one beside the colours of the
// other: ListLockFileName in the folder of the item file `itemPath`.
std::string ListLockPath(const std::string& itemPath);

// A list from its file when the file exists (even empty), else the given column of the defaults.
Lines LoadList(const std::string& path, Column defaults);

// The number of lines LoadList(path, defaults) gives, and LoadNames(path) gives, counted a piece
// of the file at a time, so that a list too long to use is refused without being held.
std::size_t CountListLines(const std::string& path, Column defaults);
std::size_t CountNameLines(const std::string& path);

// Both lists from their files (see LoadList), items first: a failure on the item file throws
// before the colour file is touched.
ListPair LoadLists(const std::string& itemPath, const std::string& colorPath);

// Both lists as LoadLists reads them, kept compactly (see LineList), for lists of any length.
struct LineListPair {
    LineList items;
    LineList colors;
};
LineListPair LoadLineLists(const std::string& itemPath, const std::string& colorPath);

// The name lines from their file; none when the file is missing, as no names are built in.
Lines LoadNames(const std::string& path);
// The variant lines from their file, as LoadNames reads names: none when the file is missing.
Lines LoadVariantLines(const std::string& path);

// A list as the window reads it. `whole` is false when a byte 0 in the file ended the reading, so
// that writing the lines back would lose what followed it. `digest` is that of the file's bytes
// (see ContentDigest), none when no file was there.
struct LoadedList {
    LineList lines;
    bool whole = true;
    std::optional<std::uint64_t> digest;
};

// The window's lists, kept compactly: LoadLineList reads as LoadList does; WriteLineList replaces
// the file atomically, the old file staying whole on a failure that names it.
LoadedList LoadLineList(const std::string& path, Column defaults);
// An optional list (the names, the variants) as the window reads it: empty when the file is
// missing.
LoadedList LoadNameLineList(const std::string& path);
void WriteLineList(const std::string& path, const LineList& lines);

} // namespace lists
