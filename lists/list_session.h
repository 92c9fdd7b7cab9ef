#pragma once

#include "lists/line_list.h"
#include "lists/list_folders.h"

#include <functional>
#include <string>

namespace lists {

// The window's two lists from opening to closing: both read at start, saved at every Change and
// at Close. A list replaces its file once it was read from it. A list that was not read (its file
// failed, or the item file failed before it) replaces its file only with the user's consent, asked
// at the first save and kept from then on; a file that is not there holds nothing to lose and is
// not asked about.
class ListSession {
public:
    // Takes a list that was read.
    using Take = std::function<void(LineList lines)>;
    // Whether the list whose file `path` was not read at start may replace that file.
    using Consent = std::function<bool(const std::string& path)>;

    // Reads the item list and the colour list from `folders.read`, side by side: a list of
    // millions of lines takes a good part of a second, most of it filling fresh memory. The item
    // list is taken before a failure of the colour file is thrown; a failure of the item file is
    // thrown before either is taken.
    void load(ListFolders folders, const Take& takeItems, const Take& takeColors);

    // Writes the lists that may replace their files into the save folder, items first, asking
    // `consent` about each unread list the first time.
    void save(const LineList& items, const LineList& colors, const Consent& consent);

private:
    enum class Replace { Yes, Ask, No };

    bool mayReplace(Replace& replace, const std::string& readPath, const Consent& consent);

    ListFolders m_folders;
    Replace m_items = Replace::Ask;
    Replace m_colors = Replace::Ask;
};

} // namespace lists
