#pragma once

#include "lists/list_store.h"
#include "reports/list_paths.h"
#include "reports/list_problem.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// What a byte-order mark at the start of a list file's first line does, if it starts with one.
std::optional<std::string> ByteOrderMarkText(const std::string& firstLine);

// The problems of a pair of lists before a run, as a fresh run would meet them: more pairs than
// the table holds, lists of different lengths, byte-order marks, empty lines, lines that are not
// integers, colours no pixel can have, hexadecimal colours (red is the low byte, unlike in paint
// programs), colours with blanks around them (the window's colour list cannot paint them), and
// colours held by more than one pair in use; and name lines past the item lines, which name no
// pair. Files are named by `paths`.
std::vector<ListProblem> CheckLists(const lists::ListPair& lists, const ListPaths& paths,
                                    const lists::Lines& names = {});
// As above for lists kept compactly, beside the number of name lines; what it keeps besides the
// problems grows with the colours held more than once, not with the lines.
std::vector<ListProblem> CheckLists(const lists::LineListPair& lists, const ListPaths& paths,
                                    std::size_t nameLines);

// The problems of a variant list for `pairs` item lines: lines a run cannot read (a word that is no
// item, a weight that is no number from 1 to mapgen::MaxVariantWeight, weight 0), and lines past
// the pairs, which give no pair variants. The file is named by `paths`.
std::vector<ListProblem> CheckVariants(const lists::Lines& variants, std::size_t pairs,
                                       const ListPaths& paths);

// A byte 0 in the list files at `paths` (the items, colours, names or variants), which ends every
// reading of the file before its end. It reads the files, which the lists held in memory no longer
// show.
std::vector<ListProblem> CheckByteZeros(const ListPaths& paths);

} // namespace cli
