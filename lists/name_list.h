#pragma once

#include "lists/line_list.h"
#include "lists/list_file.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace lists {

// Whether a name line names anything: one that is empty or only blanks does not.
bool IsName(std::string_view line);

// The name of pair `pair` from the lines of a name list, line i naming pair i; empty when the list
// has no such line or the line is no name (see IsName). The bytes are the file's, any text.
std::string_view PairName(const Lines& names, std::size_t pair);

// Whether list files that replace the lists named here (a new item list, colour list, name list)
// leave the pairs without names: a new item list and colour list together make new pairs, which
// the old names must not name.
bool ImportClearsNames(bool items, bool colors, bool names);

// The window's name list, kept in step with the item list so that line i still names item line i
// after item lines are deleted and added. Its lines are kept as the file held them.
class NameList {
public:
    const LineList& lines() const { return m_lines; }
    void setLines(LineList lines) { m_lines = std::move(lines); }

    // The name of item line `row`, empty for none (see PairName).
    std::string_view nameOf(std::size_t row) const;

    // Item line `row` was deleted: its name goes with it.
    void itemRemoved(std::size_t row);
    // An item line was added at `row`: it takes no name, so a name line already there (one naming
    // nothing until now) moves down with the rest.
    void itemInserted(std::size_t row);

private:
    LineList m_lines;
};

} // namespace lists
