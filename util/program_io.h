#pragma once

#include <string>
#include <vector>

namespace util {

// The command-line arguments after the program's name, as UTF-8. On Windows they are read from
// the wide command line, so that every name arrives whatever the console's code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Readies the three standard streams for the program's bytes, before anything is read or written.
// On POSIX a stream that the caller closed is opened on /dev/null for reading: no file the program
// opens can take its number, and writing to it fails as it should. On Windows every stream is
// binary, so no line end changes, and text for the console goes to it as UTF-16 through std::cout
// and std::cerr, so that every character shows whatever the console's code page. Call it after
// std::ios::sync_with_stdio(), which gives those streams buffers of its own.
void PrepareStandardStreams();

// Whether standard error is a terminal (on Windows a console).
bool StandardErrorIsTerminal();
// Whether standard output is a regular file, rather than a pipe, a terminal or a device.
bool StandardOutputIsFile();

} // namespace util
