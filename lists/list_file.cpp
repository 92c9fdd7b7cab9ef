/*
 * Turns the bytes of a list file into separate lines and joins lines back into bytes, holding the
 * whole file in memory.
 */
#include "lists/list_file.h"

#include "lists/line_splitter.h"
#include "util/file_io.h"
#include "util/line_break.h"

namespace lists {

Lines SplitLines(std::string_view bytes) {
    Lines lines;
    // Copied at once, since a view may point into the splitter's own buffer, which is reused.
    const auto keep = [&lines](std::string_view line) { lines.emplace_back(line); };
    LineSplitter splitter;
    splitter.feed(bytes, keep);
    splitter.finish(keep);
    return lines;
}

std::string JoinLines(const Lines& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        bytes += line;
        bytes += util::LineBreak;
    }
    return bytes;
}

Lines ReadListFile(const std::string& path) {
    return SplitLines(util::ReadRegularFileBytes(path));
}

} // namespace lists
