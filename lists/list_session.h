#pragma once

#include "lists/file_stamp.h"
#include "lists/line_list.h"
#include "lists/list_folders.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lists {

// The window's two lists, and the name and variant lists beside them, from opening to closing: read
// at start, saved at every Change and at Close. The files are one table on disk (line i of each
// belongs together), so a save writes all of them or none. A file is replaced without asking while
// it holds what the window last read or saved, and whenever no file is there, since that holds
// nothing to lose; a file that already holds what the window would write is left as it is.
// Otherwise the user is asked once for the whole table: when a file was not read at start (it
// failed, or the item file failed before it), when it was read only in part, or when another
// program changed its content since. The answer holds for that save only: the next save asks again.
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

    // One file of the table in doubt.
    struct DoubtfulFile {
        std::string path; // the file that would be replaced
        Doubt doubt;
        std::size_t lines; // the lines it would hold after
    };

    // The files in doubt, items first, colours, names, then variants.
    struct Question {
        std::vector<DoubtfulFile> files;
    };

    // Whether the files in `question`, and with them the rest of the table, may be replaced.
    using Consent = std::function<bool(const Question& question)>;

    // Reads the item list and the colour list from `folders.read`, side by side: a list of
    // millions of lines takes a good part of a second, most of it filling fresh memory. The item
    // list is taken before a failure of the colour file is thrown; a failure of the item file is
    // thrown before either is taken. The name list (empty when its file is missing) is read
    // after both are taken and handed to `takeNames` when given, and the variant list (empty when
    // its file is missing) after it, to `takeVariants`.
    void load(ListFolders folders, const Take& takeItems, const Take& takeColors,
              const Take& takeNames = {}, const Take& takeVariants = {});

    // Writes the lists into the save folder, asking `consent` first when a file is in doubt,
    // holding the list lock (ListLockPath) meanwhile: every new file is written whole before the
    // first one replaces its old file. Returns false when the answer was No, which leaves every
    // file as it was. A failed write throws, leaving the files that were not yet replaced as they
    // were. The name list is left as it is.
    bool save(const LineList& items, const LineList& colors, const Consent& consent);
    // As above, and the name list with the others, except that no name file is made for a list
    // without lines.
    bool save(const LineList& items, const LineList& colors, const LineList& names,
              const Consent& consent);
    // As above, and the variant list with the others under the same rule as the name list.
    bool save(const LineList& items, const LineList& colors, const LineList& names,
              const LineList& variants, const Consent& consent);

private:
    enum class Standing { Known, NotRead, ReadShort };

    // What the session knows of one list file in the save folder.
    struct ListFile {
        Standing standing = Standing::NotRead;
        FileStamp stamp;                     // as last read or saved, while Known
        std::optional<std::uint64_t> digest; // of its bytes then; none when no file was there
    };

    // One file of a save, as the save finds it.
    struct Planned {
        ListFile* file;
        std::string path;
        const LineList* lines;
        std::uint64_t digest; // of the bytes it would get
        std::optional<Doubt> doubt;
    };

    bool saveAll(const LineList& items, const LineList& colors, const LineList* names,
                 const LineList* variants, const Consent& consent);
    // The file at `path` as `lines` would replace it; none when it already holds those bytes.
    static std::optional<Planned> plan(ListFile& file, const std::string& path,
                                       const LineList& lines);
    static void replaceAll(const std::string& itemPath, const std::vector<Planned>& files);

    ListFolders m_folders;
    ListFile m_items;
    ListFile m_colors;
    ListFile m_names;
    ListFile m_variants;
};

} // namespace lists
