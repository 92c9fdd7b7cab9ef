#pragma once

#include "lists/list_store.h"

#include <string>

namespace cli {

// The two list files a run reads. A missing file stands for the built-in defaults of its list.
struct ListPaths {
    std::string items;
    std::string colors;

    lists::ListPair load() const { return lists::LoadLists(items, colors); }
};

} // namespace cli
