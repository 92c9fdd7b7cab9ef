#pragma once

#include "util/line_break.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace util {

// A place between characters of a line source: a line index and a column, both from 0.
struct LinePosition {
    std::size_t line = 0;
    std::size_t column = 0;

    auto operator<=>(const LinePosition&) const = default;
};

// Lines of text that a view, a copy or a save asks for one at a time, so that nothing needs the
// whole text in memory. The whole text is the lines joined by LineBreak, with none after the last;
// offsets count its bytes. A source is not safe for concurrent use, even through const: its
// caches are written by the readers.
class LineSource {
public:
    // Takes text piece by piece, in order; a piece is valid during the call.
    using Sink = std::function<void(std::string_view piece)>;
    // Told after every change; `replaced` when the lines were replaced rather than added to.
    using ChangeListener = std::function<void(bool replaced)>;

    LineSource() = default;
    // A copy has no listener: a listener follows one source, not its copies.
    LineSource(const LineSource&) {}
    LineSource& operator=(const LineSource&) { return *this; }
    virtual ~LineSource() = default;

    virtual std::size_t lineCount() const = 0;
    // Line `index` < lineCount(), valid until the next call of line() or the next change.
    virtual std::string_view line(std::size_t index) const = 0;
    virtual std::size_t lineLength(std::size_t index) const { return line(index).size(); }
    // At least the length of the longest line.
    virtual std::size_t longestLine() const = 0;
    // Where line `index` starts in the whole text.
    virtual std::uint64_t lineStart(std::size_t index) const = 0;
    // The line that holds byte `offset` of the whole text; a separator belongs to the line before
    // it. 0 without lines.
    virtual std::size_t lineAt(std::uint64_t offset) const = 0;
    // Hands the whole text to `sink` in pieces of bounded size.
    virtual void write(const Sink& sink) const;

    // The size of the whole text in bytes.
    std::uint64_t textSize() const;
    // The whole text; for small sources and tests.
    std::string text() const;
    // The text from `from` to `to` (clamped to the lines), with CR LF between lines.
    std::string textBetween(LinePosition from, LinePosition to) const;
    // The same text as textBetween(), by whole-text offsets.
    std::string textBetween(std::uint64_t from, std::uint64_t to) const;
    // The position of a whole-text offset; an offset inside a line break is the end of its line.
    LinePosition positionOf(std::uint64_t offset) const;
    std::uint64_t offsetOf(LinePosition position) const;
    // `position` moved into the text: the last line at most, its column at most the line's length.
    LinePosition clamped(LinePosition position) const;

    // One listener at a time; an empty function removes it.
    void setChangeListener(ChangeListener listener) { m_listener = std::move(listener); }

protected:
    void notifyChanged(bool replaced) const {
        if (m_listener) {
            m_listener(replaced);
        }
    }

private:
    ChangeListener m_listener;
};

// Writes the whole text of `source` to `path`, replacing the file atomically. Throws
// std::runtime_error with "Cannot create file ..." or "Stream write error"; a failed save leaves an
// existing file as it was.
void SaveLines(const LineSource& source, const std::string& path);

} // namespace util
