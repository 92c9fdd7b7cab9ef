/*
 * Asks Windows for the executable's path and returns its directory as UTF-8.
 */
#include "util/app_dir.h"

#include "util/windows_api.h"

#include <windows.h>

namespace util {

std::string AppDir() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A length equal to the buffer's size means a truncated path.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return Utf8(path.substr(0, path.find_last_of(L"\\/") + 1));
}

} // namespace util
