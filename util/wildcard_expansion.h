#pragma once

#include <string>
#include <vector>

namespace util {

// The files that a command-line argument names. Windows' shells leave wildcards to the program:
// there an argument whose file name (what follows its last '\' or '/') holds '*' (any characters)
// or '?' (one character) names the files of its folder whose names match, in any letter case as
// Windows finds names, in byte order; none when nothing matches. Folders are not matched. Every
// other argument, and every argument on POSIX, whose shells expand wildcards, names itself.
std::vector<std::string> ExpandWildcards(const std::string& argument);

} // namespace util
