#pragma once

#include <string>
#include <string_view>

namespace util {

// The folder in which the program `name` keeps this user's files, ending in the separator: on
// Windows "%APPDATA%\<name>\", on POSIX the XdgDataFolder of the environment, with the home folder
// from the password database when HOME is unset or empty.
std::string UserDataFolder(std::string_view name);

// UserDataFolder as a help text names it, by the variables it comes from: "%APPDATA%\<name>\" on
// Windows, on POSIX "$XDG_DATA_HOME/<name>/ (~/.local/share/<name>/ when XDG_DATA_HOME is unset)".
std::string UserDataFolderText(std::string_view name);

// "$XDG_DATA_HOME/<name>/", or "<home>/.local/share/<name>/" when XDG_DATA_HOME is unset, empty or
// not absolute. Either argument may be null.
std::string XdgDataFolder(const char* xdgDataHome, const char* home, std::string_view name);

// Whether this process may make new files in the folder `dir`.
bool FolderTakesNewFiles(const std::string& dir);

} // namespace util
