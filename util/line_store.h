#pragma once

#include "util/line_source.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace util {

// Lines of text kept once: the bytes of the whole text (the lines joined by CR LF) and the offset
// at which each line starts. A line may itself hold CR or LF bytes when it was appended as one
// line; it stays one line until the text is split again. Listeners hear of every change.
class LineStore : public LineSource {
public:
    // Replaces all lines by the lines of `text`, split at CR LF, lone CR and lone LF. A line break
    // at the very end starts no further line; the empty text gives no lines. Unlike a list file,
    // a document keeps what follows a NUL byte, so the lists' LineSplitter is not used here.
    void setText(std::string_view text);
    // Adds `line` as the new last line, as it is, even when it holds a line break.
    void appendLine(std::string_view line);
    void clear();

    // The whole text, without a copy.
    std::string_view joined() const { return m_bytes; }

    std::size_t lineCount() const override { return m_starts.size(); }
    std::string_view line(std::size_t index) const override;
    std::size_t longestLine() const override { return m_longest; }
    std::uint64_t lineStart(std::size_t index) const override { return m_starts[index]; }
    std::size_t lineAt(std::uint64_t offset) const override;
    void write(const Sink& sink) const override;

private:
    std::string m_bytes;
    std::vector<std::size_t> m_starts;
    std::size_t m_longest = 0;
};

} // namespace util
