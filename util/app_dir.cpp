/*
 * Takes a path's directory from its text alone, without asking the file system.
 */
#include "util/app_dir.h"

namespace util {

std::string DirectoryOf(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return "./";
    }
    return std::string(path.substr(0, slash + 1));
}

} // namespace util
