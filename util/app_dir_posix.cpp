/*
 * Finds the executable through its /proc link; read_symlink throws when that fails.
 */
#include "util/app_dir.h"

#include <filesystem>

namespace util {

std::string AppDir() {
    return DirectoryOf(std::filesystem::read_symlink("/proc/self/exe").string());
}

} // namespace util
