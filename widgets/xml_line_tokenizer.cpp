/*
 * Cuts a line into coloured runs in one pass from left to right. run() takes text up to the next
 * '<' and picks a comment, a declaration or a tag by the characters that follow; tag() then
 * consumes names, values and symbols until the tag closes. All of them add runs through emit(),
 * which alone advances m_pos, so the runs have no gaps or overlaps.
 */
#include "widgets/xml_line_tokenizer.h"

namespace widgets {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Any other byte counts as part of a name, including ':' and '-'.
bool EndsName(char c) {
    return IsBlank(c) || c == '=' || c == '>' || c == '/' || c == '<' || c == '"' || c == '\'';
}

class XmlLineTokenizer {
public:
    explicit XmlLineTokenizer(std::string_view line) : m_line(line) {}

    std::vector<XmlToken> run() {
        while (m_pos < m_line.size()) {
            const std::size_t open = m_line.find('<', m_pos);
            if (open == std::string_view::npos) {
                emit(XmlTokenKind::Text, m_line.size());
                break;
            }
            emit(XmlTokenKind::Text, open);
            const std::string_view rest = m_line.substr(open);
            // The longer opening is tested first; as a plain "<!" a comment would end at its first
            // '>'.
            if (rest.starts_with("<!--")) {
                emitUntil(XmlTokenKind::Comment, "-->", 4);
            } else if (rest.starts_with("<?")) {
                emitUntil(XmlTokenKind::Declaration, "?>", 2);
            } else if (rest.starts_with("<!")) {
                emitUntil(XmlTokenKind::Declaration, ">", 2);
            } else {
                tag();
            }
        }
        // A member is not moved implicitly on return. The tokens are gone afterwards, so an object
        // is good for one run.
        return std::move(m_tokens);
    }

private:
    // Adds the run from the current position to `end`, joined to the last run of the same kind.
    void emit(XmlTokenKind kind, std::size_t end) {
        // Callers may pass an empty run, such as the text before a '<' at the current position; it
        // adds no token.
        if (end <= m_pos) {
            return;
        }
        // In "<a><b>" the '>' and the second '<' become one Symbol run of length 2 at offset 2.
        if (!m_tokens.empty() && m_tokens.back().kind == kind) {
            m_tokens.back().length += end - m_pos;
        } else {
            m_tokens.push_back({m_pos, end - m_pos, kind});
        }
        m_pos = end;
    }

    // A run that ends with `close`, searched from `skip` bytes on; an open one ends with the line.
    void emitUntil(XmlTokenKind kind, std::string_view close, std::size_t skip) {
        // Skipping the opening keeps its characters from serving as the close: in "<!-->" the
        // "-->" at offset 2 is passed over, and the comment stays open.
        const std::size_t at = m_line.find(close, m_pos + skip);
        emit(kind, at == std::string_view::npos ? m_line.size() : at + close.size());
    }

    void tag() {
        emit(XmlTokenKind::Symbol, m_pos + (m_line.substr(m_pos).starts_with("</") ? 2 : 1));
        emit(XmlTokenKind::ElementName, nameEnd());
        while (m_pos < m_line.size()) {
            const char c = m_line[m_pos];
            if (IsBlank(c)) {
                std::size_t end = m_pos;
                while (end < m_line.size() && IsBlank(m_line[end])) {
                    ++end;
                }
                emit(XmlTokenKind::Text, end);
            } else if (c == '>') {
                emit(XmlTokenKind::Symbol, m_pos + 1);
                return;
            } else if (m_line.substr(m_pos).starts_with("/>")) {
                emit(XmlTokenKind::Symbol, m_pos + 2);
                return;
            } else if (c == '<') {
                return; // an unclosed tag; the next one starts here
            } else if (c == '"' || c == '\'') {
                // Only the same quote closes the value, so a '>' or the other quote inside belongs
                // to it.
                const std::size_t close = m_line.find(c, m_pos + 1);
                emit(XmlTokenKind::AttributeValue,
                     close == std::string_view::npos ? m_line.size() : close + 1);
            } else if (c == '=' || c == '/') {
                emit(XmlTokenKind::Symbol, m_pos + 1);
            } else {
                // The branches above handle every character that ends a name, so this run has at
                // least one byte and the loop moves on.
                emit(XmlTokenKind::AttributeName, nameEnd());
            }
        }
    }

    std::size_t nameEnd() const {
        std::size_t end = m_pos;
        while (end < m_line.size() && !EndsName(m_line[end])) {
            ++end;
        }
        return end;
    }

    // Tokens hold offsets rather than pointers, so only the tokenizer itself needs the line's
    // bytes to stay alive.
    std::string_view m_line;
    std::size_t m_pos = 0;
    std::vector<XmlToken> m_tokens;
};

} // namespace

std::vector<XmlToken> TokenizeXmlLine(std::string_view line) {
    return XmlLineTokenizer(line).run();
}

} // namespace widgets
