#include "reports/list_paths.h"

#include "mapgen/color_item_table.h"
#include "util/file_io.h"
#include "util/path_text.h"
#include "util/text_routines.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace cli {

namespace {

// The names in the folder of `path` that equal its name but for letter case, in byte order. Its own
// name is none of them, though the listing may hold it where the path does not open it (a "\\?\"
// path on Windows takes no '/').
std::vector<std::string> CaseVariants(const std::string& path) {
    const std::filesystem::path file = util::PathOf(path);
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const std::string own = util::TextOf(file.filename());
    const std::string wanted = util::AsciiLowercase(own);
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = util::TextOf(it->path().filename());
        if (name != own && util::AsciiLowercase(name) == wanted) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

void RequireFile(const std::string& path) {
    if (util::FileExists(path)) {
        return;
    }
    std::string message =
        "Cannot open file \"" + util::FullPath(path) + "\". " + util::SystemReason(ENOENT);
    const std::vector<std::string> variants = CaseVariants(path);
    if (!variants.empty()) {
        message += "; its folder holds \"" + variants.front() + "\", which differs in letter case";
    }
    throw std::runtime_error(message);
}

void RequireNamedFiles(const ListPaths& paths) {
    if (paths.named) {
        RequireFile(paths.items);
        RequireFile(paths.colors);
    }
}

} // namespace

lists::ListPair ListPaths::load() const {
    RequireNamedFiles(*this);
    return lists::LoadLists(items, colors);
}

lists::LineListPair ListPaths::loadLines() const {
    RequireNamedFiles(*this);
    return lists::LoadLineLists(items, colors);
}

lists::ListPair ListPaths::loadForTable() const {
    RequireNamedFiles(*this);
    mapgen::CheckItemCount(lists::CountListLines(items, lists::Column::Item));
    return lists::LoadLists(items, colors);
}

} // namespace cli
