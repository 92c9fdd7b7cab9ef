#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace widgets {

// The lines of a document, kept once: the bytes of the whole text (the lines joined by CR LF) and
// the offset at which each line starts. A line may itself hold CR or LF bytes when it was appended
// as one line; it stays one line until the text is split again.
//
// Memory: the joined bytes and 8 bytes of offset a line, plus at most 8 bytes a line of spare room
// in a buffer taken over by appendTerminatedLines; appending single lines grows the buffers by an
// eighth at a time. Views returned by line() and joined() are valid until the next change.
class LineStore {
public:
    // Replaces all lines by the lines of `text`, split at CR LF, lone CR and lone LF. A line break
    // at the very end starts no further line; the empty text gives no lines.
    void setText(std::string_view text);
    // The lines joined by CR LF, with none after the last.
    std::string text() const { return m_bytes; }
    // The same bytes as text(), without a copy.
    std::string_view joined() const { return m_bytes; }

    // Adds `line` as the new last line, as it is, even when it holds a line break.
    void appendLine(std::string_view line);

    // Adds the lines of `terminatedLines`, taking over its buffer where that costs no more memory.
    // Precondition: it is empty or a run of lines each followed by CR LF, with no other CR or LF;
    // text that does not end with CR LF is refused with std::invalid_argument.
    // When the store holds at least one line and none with a CR or LF inside, this equals
    // setText(text() + "\r\n" + terminatedLines), without splitting the text a second time.
    void appendTerminatedLines(std::string&& terminatedLines);

    void clear();

    std::size_t lineCount() const { return m_starts.size(); }
    std::string_view line(std::size_t index) const;
    // Where line `index` starts in joined().
    std::size_t lineStart(std::size_t index) const { return m_starts[index]; }
    // The line that holds byte `offset` of joined(); a separator belongs to the line before it.
    std::size_t lineAt(std::size_t offset) const;
    // The length of the longest line, in bytes.
    std::size_t longestLine() const { return m_longest; }
    // What the store has allocated for its bytes and offsets.
    std::size_t allocatedBytes() const;

    // Writes the lines with CR LF between them and nothing after the last one, replacing the file
    // atomically. Throws std::runtime_error with "Cannot create file ..." or "Stream write error";
    // a failed save leaves an existing file as it was.
    void saveTo(const std::string& path) const;

private:
    std::string m_bytes;
    std::vector<std::size_t> m_starts;
    std::size_t m_longest = 0;
};

} // namespace widgets
