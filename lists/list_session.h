#pragma once

#include "lists/file_stamp.h"
#include "lists/line_list.h"
#include "lists/list_folders.h"

#include <cstddef>
#include <functional>
#include <string>

namespace lists {

// The window's two lists, and the name list beside them, from opening to closing: read at start,
// saved at every Change and at Close. A list replaces its file without asking while the file is as
// the window last read or saved it, and whenever no file is there, since that holds nothing to
// lose. Otherwise the user is asked first: when the file was not read at start (it failed, or the
// item file failed before it), when it was read only in part, or when it changed on disk since. The
// question comes again at every save until the file is replaced; "No" keeps the file as it is for
// the rest of the session.
class ListSession {
public:
    // Takes a list that was read.
    using Take = std::function<void(LineList lines)>;

    // Why a save asks before replacing a list file.
    enum class Doubt {
        NotRead,   // the file could not be read at start
        ReadShort, // a byte 0 ended the reading, so the list holds only the part before it
        Changed,   // another program changed the file since it was read or saved
    };

    struct Question {
        std::string path; // the file that would be replaced
        Doubt doubt;
        std::size_t lines; // the lines it would hold after
    };

    // Whether the file in `question` may be replaced.
    using Consent = std::function<bool(const Question& question)>;

    // Reads the item list and the colour list from `folders.read`, side by side: a list of
    // millions of lines takes a good part of a second, most of it filling fresh memory. The item
    // list is taken before a failure of the colour file is thrown; a failure of the item file is
    // thrown before either is taken. The name list (empty when its file is missing) is read
    // after both are taken and handed to `takeNames` when given.
    void load(ListFolders folders, const Take& takeItems, const Take& takeColors,
              const Take& takeNames = {});

    // Writes the lists into the save folder, items first, asking `consent` before replacing a
    // file in doubt, holding the list lock (ListLockPath) meanwhile. A failed write throws and
    // leaves that list in doubt as before. The name list is left as it is.
    void save(const LineList& items, const LineList& colors, const Consent& consent);
    // As above, and then the name list as the others, except that no name file is made for a
    // list without lines.
    void save(const LineList& items, const LineList& colors, const LineList& names,
              const Consent& consent);

private:
    enum class Standing { Known, NotRead, ReadShort, Refused };

    // What the session knows of one list file in the save folder.
    struct ListFile {
        Standing standing = Standing::NotRead;
        FileStamp stamp; // as last read or saved, while Known
    };

    void saveAll(const LineList& items, const LineList& colors, const LineList* names,
                 const Consent& consent);
    static void saveList(ListFile& file, const std::string& path, const LineList& lines,
                         const Consent& consent);

    ListFolders m_folders;
    ListFile m_items;
    ListFile m_colors;
    ListFile m_names;
};

} // namespace lists
