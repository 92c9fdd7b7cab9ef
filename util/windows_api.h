#pragma once

#include <string>
#include <string_view>

// What the Windows sides of the system calls share: the program speaks UTF-8 and Windows UTF-16,
// so every name crosses at the system boundary here, and Windows' error codes become the errno
// values that SystemReason() words as on POSIX.
namespace util {

// `utf8` as UTF-16 for the wide Windows calls; an invalid sequence becomes U+FFFD.
std::wstring Utf16(std::string_view utf8);

// `utf16` from a Windows call as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view utf16);

// The errno value closest to a Windows error code (GetLastError()).
int ErrnoOf(unsigned long windowsError);

} // namespace util
