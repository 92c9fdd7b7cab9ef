/*
 * Keeps the joined text in one string beside the ascending offsets of the line starts, and answers
 * every query from those two. setText() builds both afresh, turning each kind of break into CR LF,
 * while appendLine() extends them in place. Lookups depend on exactly one CR LF lying between
 * neighbouring lines, so whatever changes the bytes must change the starts with them. Listeners
 * are called last, when bytes, starts and longest length agree again.
 */
#include "util/line_store.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace util {

namespace {

// Room left after setting the text, so that a short closing line appended afterwards does not copy
// the whole text.
constexpr std::size_t kSpareBytes = 64;
constexpr std::size_t kSpareLines = 4;

const char* Find(const char* from, const char* end, char byte) {
    return static_cast<const char*>(std::memchr(from, byte, static_cast<std::size_t>(end - from)));
}

// Grows the capacity by an eighth more than needed, so that appending line by line stays linear.
void ReserveFor(std::vector<std::size_t>& starts, std::size_t count) {
    if (starts.capacity() < count) {
        starts.reserve(count + count / 8);
    }
}

void ReserveFor(std::string& bytes, std::size_t size) {
    // Reserving on the full string may let the library round the capacity up to double; a fresh
    // string keeps the growth near an eighth.
    if (bytes.capacity() < size) {
        std::string grown;
        grown.reserve(size + size / 8);
        grown.append(bytes);
        bytes.swap(grown);
    }
}

// The length of the break that ends at `nextStart`, for a line that starts at `lineStart`.
std::size_t BreakLength(std::string_view text, std::size_t lineStart, std::size_t nextStart) {
    // The bound keeps the look back inside the line: in "\nabc" the next start is 1, and nextStart
    // - 2 would wrap round.
    const bool crlf =
        text[nextStart - 1] == '\n' && nextStart >= lineStart + 2 && text[nextStart - 2] == '\r';
    return crlf ? 2 : 1;
}

} // namespace

void LineStore::setText(std::string_view text) {
    std::string bytes;
    std::vector<std::size_t> starts;
    std::size_t longest = 0;
    if (!text.empty()) {
        starts.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1 +
                       kSpareLines);
        const char* const begin = text.data();
        const char* const end = begin + text.size();
        const char* nextLf = Find(begin, end, '\n');
        const char* nextCr = Find(begin, end, '\r');
        const char* lineBegin = begin;
        std::size_t contentEnd = text.size();
        std::size_t loneBreaks = 0; // breaks of one byte that end a line but not the text
        starts.push_back(0);
        for (;;) {
            // A found position is searched for again only once the line start has passed it, and a
            // null one stays null. A text with LF alone is thus scanned for CR once, not once per
            // line.
            if (nextLf != nullptr && nextLf < lineBegin) {
                nextLf = Find(lineBegin, end, '\n');
            }
            if (nextCr != nullptr && nextCr < lineBegin) {
                nextCr = Find(lineBegin, end, '\r');
            }
            const char* lineBreak = nextLf == nullptr   ? nextCr
                                    : nextCr == nullptr ? nextLf
                                                        : std::min(nextLf, nextCr);
            if (lineBreak == nullptr) {
                longest = std::max(longest, static_cast<std::size_t>(end - lineBegin));
                break;
            }
            longest = std::max(longest, static_cast<std::size_t>(lineBreak - lineBegin));
            const bool crlf = *lineBreak == '\r' && lineBreak + 1 < end && lineBreak[1] == '\n';
            lineBegin = lineBreak + (crlf ? 2 : 1);
            if (lineBegin == end) {
                // A break at the very end is cut off and starts no line: "abc\r\n" keeps 3 bytes,
                // and "\n" alone gives one empty line.
                contentEnd = static_cast<std::size_t>(lineBreak - begin);
                break;
            }
            if (!crlf) {
                ++loneBreaks;
            }
            starts.push_back(static_cast<std::size_t>(lineBegin - begin));
        }

        // Each lone break grows from one byte to two: "a\nb\rc" has 5 bytes and 2 lone breaks, so
        // 7 are needed.
        const std::size_t size = contentEnd + loneBreaks;
        bytes.reserve(size + kSpareBytes);
        if (loneBreaks == 0) {
            // Every break is already CR LF, so the offsets hold as they are.
            bytes.append(text.substr(0, contentEnd));
        } else {
            for (std::size_t i = 0; i < starts.size(); ++i) {
                // The starts are rewritten in place, from input offsets to output offsets. Entry i
                // is read before it is overwritten, and entry i + 1 still holds its input offset:
                // for "a\nb" the starts 0 and 2 become 0 and 3.
                const std::size_t inStart = starts[i];
                const std::size_t inEnd =
                    i + 1 < starts.size()
                        ? starts[i + 1] - BreakLength(text, inStart, starts[i + 1])
                        : contentEnd;
                if (i > 0) {
                    bytes.append(LineBreak);
                }
                starts[i] = bytes.size();
                bytes.append(text.substr(inStart, inEnd - inStart));
            }
            // Lone CRs are not counted beforehand, so the offsets may have grown past their room.
            if (starts.capacity() > starts.size() + kSpareLines) {
                std::vector<std::size_t> exact;
                exact.reserve(starts.size() + kSpareLines);
                exact.assign(starts.begin(), starts.end());
                starts.swap(exact);
            }
        }
    }
    // The members change only after the last read of `text`, so it may be a view into this store,
    // and a failed allocation above leaves the old lines in place.
    m_bytes.swap(bytes);
    m_starts.swap(starts);
    m_longest = longest;
    notifyChanged(true);
}

void LineStore::appendLine(std::string_view line) {
    const char* const data = m_bytes.data();
    // The function objects order pointers from unrelated arrays too, which the plain operators do
    // not promise.
    if (!line.empty() && std::greater_equal<const char*>()(line.data(), data) &&
        std::less<const char*>()(line.data(), data + m_bytes.size())) {
        // A view into the store itself would dangle once the bytes grow.
        appendLine(std::string(line));
        return;
    }
    // The starts tell whether there is a line, not the bytes: after setText("\n") there are no
    // bytes but one empty line, and the next one still needs a break before it.
    const bool first = m_starts.empty();
    const std::size_t start = first ? 0 : m_bytes.size() + LineBreak.size();
    // Both reservations come before the first change, so a failed allocation cannot leave bytes
    // without their start.
    ReserveFor(m_starts, m_starts.size() + 1);
    ReserveFor(m_bytes, start + line.size());
    if (!first) {
        m_bytes.append(LineBreak);
    }
    m_bytes.append(line);
    m_starts.push_back(start);
    m_longest = std::max(m_longest, line.size());
    notifyChanged(false);
}

void LineStore::clear() {
    // Swapping with an empty temporary gives the memory back, where clear() would usually keep the
    // capacity.
    std::string().swap(m_bytes);
    std::vector<std::size_t>().swap(m_starts);
    m_longest = 0;
    notifyChanged(true);
}

std::string_view LineStore::line(std::size_t index) const {
    const std::size_t start = m_starts[index];
    const std::size_t end =
        index + 1 < m_starts.size() ? m_starts[index + 1] - LineBreak.size() : m_bytes.size();
    return std::string_view(m_bytes).substr(start, end - start);
}

std::size_t LineStore::lineAt(std::uint64_t offset) const {
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    return after == m_starts.begin() ? 0 : static_cast<std::size_t>(after - m_starts.begin()) - 1;
}

void LineStore::write(const Sink& sink) const {
    if (!m_bytes.empty()) {
        // The text is already joined, so it goes out as one piece without being gathered again.
        sink(m_bytes);
    }
}

} // namespace util
