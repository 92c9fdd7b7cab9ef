/*
 * Builds the whole-text operations on the per-line virtual functions, so a source only has to
 * describe its lines. Offsets and line positions are turned into each other through lineAt() and
 * lineStart(), with positions clamped to the lines. Copying and saving both run through write(),
 * which a source may override when it can hand over its text more directly.
 */
#include "util/line_source.h"

#include "util/atomic_file_writer.h"

#include <algorithm>

namespace util {

namespace {

// Lines are gathered into pieces of about this size before they are handed on.
constexpr std::size_t PieceBytes = 64 * 1024;

} // namespace

void LineSource::write(const Sink& sink) const {
    std::string piece;
    // A piece is still below PieceBytes when a break and a line are added, so this room is enough
    // and the loop does not reallocate.
    piece.reserve(PieceBytes + longestLine() + LineBreak.size());
    const std::size_t count = lineCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            piece += LineBreak;
        }
        piece += line(i);
        if (piece.size() >= PieceBytes) {
            sink(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) {
        sink(piece);
    }
}

std::uint64_t LineSource::textSize() const {
    const std::size_t count = lineCount();
    return count == 0 ? 0 : lineStart(count - 1) + lineLength(count - 1);
}

std::string LineSource::text() const {
    std::string all;
    all.reserve(static_cast<std::size_t>(textSize()));
    write([&all](std::string_view piece) { all += piece; });
    return all;
}

std::string LineSource::textBetween(LinePosition from, LinePosition to) const {
    return textBetween(offsetOf(from), offsetOf(to));
}

std::string LineSource::textBetween(std::uint64_t from, std::uint64_t to) const {
    const std::uint64_t size = textSize();
    from = std::min(from, size);
    // std::clamp needs from <= size, which the line above ensures. An end before the start becomes
    // the start and gives the empty text.
    to = std::clamp(to, from, size);
    if (from == to) {
        return {};
    }
    // Offsets inside a line break are kept exact: the break's bytes are part of the answer.
    const std::size_t first = lineAt(from);
    // The end is exclusive, so the last line is the one that holds byte to - 1; as to > from here,
    // the subtraction cannot wrap.
    const std::size_t last = lineAt(to - 1);
    std::string text;
    text.reserve(static_cast<std::size_t>(to - from));
    for (std::size_t index = first; index <= last; ++index) {
        const std::uint64_t start = lineStart(index);
        std::string withBreak(line(index));
        if (index + 1 < lineCount()) {
            withBreak += LineBreak;
        }
        const std::uint64_t begin = std::max(from, start) - start;
        const std::uint64_t end = std::min<std::uint64_t>(to - start, withBreak.size());
        text.append(withBreak, static_cast<std::size_t>(begin),
                    static_cast<std::size_t>(end - begin));
    }
    return text;
}

LinePosition LineSource::positionOf(std::uint64_t offset) const {
    if (lineCount() == 0) {
        return {};
    }
    const std::size_t index = lineAt(offset);
    const std::uint64_t start = lineStart(index);
    const std::uint64_t column = offset > start ? offset - start : 0;
    return clamped({index, static_cast<std::size_t>(std::min<std::uint64_t>(column, SIZE_MAX))});
}

std::uint64_t LineSource::offsetOf(LinePosition position) const {
    if (lineCount() == 0) {
        return 0;
    }
    // Clamping comes first because lineStart() is only asked about lines that exist.
    position = clamped(position);
    return lineStart(position.line) + position.column;
}

LinePosition LineSource::clamped(LinePosition position) const {
    const std::size_t count = lineCount();
    if (count == 0) {
        return {};
    }
    position.line = std::min(position.line, count - 1);
    position.column = std::min(position.column, lineLength(position.line));
    return position;
}

void SaveLines(const LineSource& source, const std::string& path) {
    AtomicFileWriter writer(path);
    source.write([&writer](std::string_view piece) { writer.write(piece); });
    writer.commit();
}

} // namespace util
