#include "util/wildcard_expansion.h"

#include "util/windows_api.h"

#include <algorithm>
#include <string_view>
#include <windows.h>

namespace util {

namespace {

// Where the file name of `argument` begins: after its last separator, or after the colon of a
// drive alone ("C:*.bmp").
std::size_t NameStart(const std::string& argument) {
    const std::size_t separator = argument.find_last_of("\\/");
    if (separator != std::string::npos) {
        return separator + 1;
    }
    return argument.size() >= 2 && argument[1] == ':' ? 2 : 0;
}

bool SameInAnyCase(wchar_t a, wchar_t b) {
    return ::CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
}

// The UTF-16 units of the character at `at`: two for a surrogate pair.
std::size_t CharacterLength(std::wstring_view text, std::size_t at) {
    const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF &&
                      text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
    return pair ? 2 : 1;
}

// Whether `name` matches `pattern`, whose '*' stands for any characters and '?' for one.
bool Matches(std::wstring_view pattern, std::wstring_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    // After the last '*' met: where the pattern goes on, and the name's part it takes so far.
    std::size_t afterStar = std::wstring_view::npos;
    std::size_t starEnd = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            afterStar = ++p;
            starEnd = n;
        } else if (p < pattern.size() && pattern[p] == L'?') {
            ++p;
            n += CharacterLength(name, n);
        } else if (p < pattern.size() && SameInAnyCase(pattern[p], name[n])) {
            ++p;
            ++n;
        } else if (afterStar != std::wstring_view::npos) {
            // The last '*' takes one character more, and the rest is tried again after it.
            p = afterStar;
            starEnd += CharacterLength(name, starEnd);
            n = starEnd;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

std::vector<std::string> ExpandWildcards(const std::string& argument) {
    const std::size_t start = NameStart(argument);
    if (argument.find_first_of("*?", start) == std::string::npos) {
        return {argument};
    }
    const std::string folder = argument.substr(0, start);
    const std::wstring pattern = Utf16(std::string_view(argument).substr(start));
    std::vector<std::string> files;
    // Each name of the folder is matched here, not by the system, which also matches a name's
    // short 8.3 form: there "*.bmp" finds "a.bmpx" as "A~1.BMP".
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        ::FindFirstFileExW((Utf16(folder) + L"*").c_str(), FindExInfoBasic, &found,
                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        return files;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            Matches(pattern, found.cFileName)) {
            files.push_back(folder + Utf8(found.cFileName));
        }
    } while (::FindNextFileW(search, &found) != 0);
    ::FindClose(search);
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace util
