/*
 * Builds the user's data folder from APPDATA, or from the system's known folder when that gives
 * nothing, and tests a folder for new files by making one there.
 */
#include "util/data_folder.h"

#include "util/windows_api.h"

#include <windows.h>

#include <shlobj.h>

namespace util {

namespace {

// The user's roaming application data: %APPDATA%, or where the system keeps it when unset.
std::wstring RoamingAppData() {
    std::wstring value(MAX_PATH, L'\0');
    DWORD length = ::GetEnvironmentVariableW(L"APPDATA", value.data(), MAX_PATH);
    // A value that does not fit returns the room it needs with its terminator: 300 characters give
    // 301 here, then 300 from the second call.
    if (length >= MAX_PATH) {
        value.resize(length);
        length = ::GetEnvironmentVariableW(L"APPDATA", value.data(), length);
    }
    // Zero means unset or empty, and a length not below the buffer's means the value grew between
    // the calls; both go on to the known folder.
    if (length > 0 && length < value.size()) {
        value.resize(length);
        return value;
    }
    PWSTR known = nullptr;
    std::wstring folder;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known) == S_OK) {
        folder = known;
    }
    ::CoTaskMemFree(known);
    return folder;
}

} // namespace

std::string UserDataFolder(std::string_view name) {
    std::wstring folder = RoamingAppData();
    if (!folder.empty() && folder.back() != L'\\') {
        folder += L'\\';
    }
    return Utf8(folder) + std::string(name) + "\\";
}

std::string UserDataFolderText(std::string_view name) {
    return "%APPDATA%\\" + std::string(name) + "\\";
}

// `dir` must end in a separator, as the probe's name is appended directly.
bool FolderTakesNewFiles(const std::string& dir) {
    // Folder rights on Windows are lists of entries that only a trial reads reliably.
    const std::wstring probe =
        Utf16(dir) + L".tilvrane-probe-" + std::to_wstring(::GetCurrentProcessId());
    // CREATE_NEW never overwrites an existing file, and closing the handle deletes the probe.
    const HANDLE file =
        ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::CloseHandle(file);
    return true;
}

} // namespace util
