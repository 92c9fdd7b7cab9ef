/*
 * Builds the path by joining text alone, without looking at the disk; a null or empty home counts
 * as the root, giving "/.local/share/<name>/".
 */
#include "util/data_folder.h"

namespace util {

namespace {

std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

} // namespace

std::string XdgDataFolder(const char* xdgDataHome, const char* home, std::string_view name) {
    const std::string base = xdgDataHome != nullptr && xdgDataHome[0] == '/'
                                 ? WithSlash(xdgDataHome)
                                 : WithSlash(home != nullptr ? home : "") + ".local/share/";
    return base + std::string(name) + "/";
}

} // namespace util
