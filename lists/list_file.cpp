#include "lists/list_file.h"

#include "util/atomic_file_writer.h"
#include "util/file_io.h"

namespace lists {

Lines SplitLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    Lines lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(bytes.substr(start, i - start));
        i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < bytes.size()) {
        lines.emplace_back(bytes.substr(start));
    }
    return lines;
}

std::string JoinLines(const Lines& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

Lines ReadListFile(const std::string& path) {
    return SplitLines(util::ReadRegularFileBytes(path));
}

void WriteListFile(const std::string& path, const Lines& lines) {
    util::ReplaceFile(path, JoinLines(lines));
}

} // namespace lists
