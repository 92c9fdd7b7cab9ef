/*
 * Copies text with the bytes that could act on a terminal, or that are not UTF-8, spelled out
 * visibly. EscapeControlBytes walks the text by character: Utf8Length tells how many bytes belong
 * together, and they are then copied whole or passed to AppendEscaped. Every step advances by at
 * least one byte, so malformed text cannot stall the walk.
 */
#include "cli/terminal_text.h"

namespace cli {

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
    constexpr char Digits[] = "0123456789abcdef";
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 0xF];
}

// A position past the end counts as out of range, so a sequence cut off by the end of the text is
// rejected without a separate length check.
bool InRange(std::string_view text, std::size_t at, unsigned low, unsigned high) {
    if (at >= text.size()) {
        return false;
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    return byte >= low && byte <= high;
}

// The length of the UTF-8 character at `at`, or 0 when the bytes there are none: a lone
// continuation byte, a cut sequence, an overlong form, a surrogate or a value past U+10FFFF.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return 1;
    }
    // Only the second byte's bounds depend on the lead. After 0xE0 it starts at 0xA0, as lower
    // values would be overlong forms; after 0xED it ends at 0x9F, which leaves out the surrogates.
    // 0xF0 and 0xF4 are narrowed likewise, for overlong forms and for values past U+10FFFF.
    unsigned low = 0x80;
    unsigned high = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (!InRange(text, at + 1, low, high)) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!InRange(text, at + i, 0x80, 0xBF)) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string EscapeControlBytes(std::string_view text, LineFeeds lineFeeds) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8Length(text, i);
        // U+0080 to U+009F are encoded as C2 80 to C2 9F, so C2 9B is escaped while C2 A9 is
        // copied. A length of 2 guarantees that the second byte exists.
        const bool c1 =
            byte == 0xC2 && length == 2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (byte == '\n' && lineFeeds == LineFeeds::Kept) {
            out += '\n';
            ++i;
        } else if (length == 0 || (length == 1 && (byte < 0x20 || byte == 0x7F))) {
            AppendEscaped(out, byte);
            ++i;
        } else if (c1) {
            AppendEscaped(out, byte);
            AppendEscaped(out, static_cast<unsigned char>(text[i + 1]));
            i += 2;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

} // namespace cli
