#include "util/app_dir.h"

#include <filesystem>

namespace util {

std::string DirectoryOf(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return "./";
    }
    return std::string(path.substr(0, slash + 1));
}

std::string AppDir() {
    return DirectoryOf(std::filesystem::read_symlink("/proc/self/exe").string());
}

} // namespace util
