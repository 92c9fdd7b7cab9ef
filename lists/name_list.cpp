/*
 * Looks up names by row, treating a missing or blank line as no name, and shifts the name lines as
 * item lines come and go.
 */
#include "lists/name_list.h"

namespace lists {

bool IsName(std::string_view line) {
    return line.find_first_not_of(" \t") != std::string_view::npos;
}

std::string_view PairName(const Lines& names, std::size_t pair) {
    return pair < names.size() && IsName(names[pair]) ? std::string_view(names[pair])
                                                      : std::string_view();
}

bool ImportClearsNames(bool items, bool colors, bool names) {
    return items && colors && !names;
}

std::string_view NameList::nameOf(std::size_t row) const {
    return row < m_lines.size() && IsName(m_lines[row]) ? m_lines[row] : std::string_view();
}

void NameList::itemRemoved(std::size_t row) {
    if (row < m_lines.size()) {
        m_lines.erase(row);
    }
}

void NameList::itemInserted(std::size_t row) {
    // Rows past the last name line have no name already, so nothing needs to move.
    if (row >= m_lines.size()) {
        return;
    }
    // Rebuilt by appending: inserting at row 1 turns "a", "b" into "a", "", "b".
    LineList moved;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (i == row) {
            moved.append("");
        }
        moved.append(m_lines[i]);
    }
    m_lines = std::move(moved);
}

} // namespace lists
