#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lists {

// A list is its lines, as byte strings, in order.
using Lines = std::vector<std::string>;

// Splits list-file bytes into lines. A line ends at CR, LF or CR LF (LF CR is two ends); a last
// line without an end still counts, an end at the very end adds no line, and everything from the
// first byte 0 on is ignored. Lines are kept as they are.
Lines SplitLines(std::string_view bytes);

// The bytes of a list file: every line, the last one included, followed by CR LF.
std::string JoinLines(const Lines& lines);

// Reads a list file, which must be a regular file. Throws std::runtime_error naming the file and
// the reason (for a pipe or a device: "Not a regular file").
Lines ReadListFile(const std::string& path);

} // namespace lists
