#pragma once

#include "lists/list_store.h"

#include <string>

namespace cli {

// The two list files a run reads. A missing file stands for the built-in defaults of its list,
// unless the user named the files or their folder: then a missing file fails the run.
struct ListPaths {
    std::string items;
    std::string colors;
    bool named = false;

    // Throws std::runtime_error "Cannot open file "<full path>". No such file or directory" for a
    // named file that does not exist, naming a file of its folder whose name differs only in
    // letter case if there is one, and the list file's own failures.
    lists::ListPair load() const;
    // As load, for a run: an item list longer than the table holds is refused as
    // mapgen::CheckItemCount refuses it once its lines are counted, before any line is kept.
    lists::ListPair loadForTable() const;
    // As load, the lines kept compactly, for a check of lists of any length.
    lists::LineListPair loadLines() const;

    // The name list beside the item file (lists::NameListPath), which no option names.
    std::string names() const { return lists::NameListPath(items); }
    // Its lines, line k naming pair k (see lists::PairName); none when it is missing, whether or
    // not the files were named. Read only by the commands that show names.
    lists::Lines loadNames() const { return lists::LoadNames(names()); }
    // The variant list beside the item file (lists::VariantListPath), and its lines: none when it
    // is missing, whether or not the files were named.
    std::string variants() const { return lists::VariantListPath(items); }
    lists::Lines loadVariants() const { return lists::LoadVariantLines(variants()); }
};

} // namespace cli
