/*
 * Reads a map document in one forward pass and hands its tiles to a sink in batches. The parser
 * passes over the prolog, reads the <map> start tag, takes tiles until </map> and then checks that
 * nothing but spaces, comments and processing instructions follows. Each tile is first tried by
 * TileLine::read and, if that declines, read attribute by attribute; both ways end in give().
 * m_name and m_value hold the latest name and value, so they must be used before the next read. A
 * failure is thrown as MapReadError, and batches the sink already has are not taken back.
 */
#include "mapgen/map_tile_reader.h"

#include "mapgen/tile_line.h"
#include "mapgen/xml_cursor.h"

#include <array>
#include <charconv>
#include <string_view>
#include <vector>

namespace mapgen {

// The line number goes into the message as well as into m_line, so what() alone tells where the
// fault is.
MapReadError::MapReadError(std::uint64_t line, const std::string& what)
    : std::runtime_error("line " + std::to_string(line) + ": " + what), m_line(line) {}

std::string MapReadFailureText(const std::string& mapName, const MapReadError& error) {
    return "The map " + mapName + " cannot be read: " + error.what();
}

namespace {

// The size of a full batch; the last one of a document may be smaller.
constexpr std::size_t TilesAtOnce = 4096;
constexpr int End = XmlCursor::End;
// Longer names and values than any map needs are refused rather than kept growing.
constexpr std::size_t LongestText = 4096;

// Bytes from 0x80 on belong to multi-byte UTF-8 characters and are let through undecoded. End must
// fail this test, because readName's loop relies on that to stop at the end of the document.
bool IsNameChar(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '.' || c == '-' || c >= 0x80;
}

// A text for messages: at most a few dozen characters of `text`.
std::string Shown(std::string_view text) {
    constexpr std::size_t Shortened = 40;
    return text.size() <= Shortened ? std::string(text)
                                    : std::string(text.substr(0, Shortened)) + "...";
}

// The tile attributes, in the order their values are kept.
enum class TileAttribute { X, Y, Z, Ground };
constexpr std::array<std::string_view, 4> TileAttributeNames = {"x", "y", "z", "ground"};

// The values of a tile's attributes in that order, and which of them were read.
struct TileValues {
    std::array<std::int64_t, 4> values{};
    // Bit i stands for TileAttributeNames[i]: after x and z have been read it is 1 + 4 = 5.
    std::uint8_t seen = 0;
};

// Reads the document, naming the line of what it cannot read.
class MapTileParser {
public:
    MapTileParser(image::ByteStream& stream, const TilesSink& onTiles)
        : m_cursor(stream), m_onTiles(onTiles) {
        m_tiles.reserve(TilesAtOnce);
    }

    void parse() {
        m_cursor.skipByteOrderMark();
        // True means that the '<' of the root element is already taken, so its name comes next.
        if (!skipMisc(true)) {
            fail(peek() == End ? "the document holds no <map> element"
                               : "text '" + Shown(restOfLine()) + "' before <map>");
        }
        readName("an element");
        if (m_name != "map") {
            fail("the document starts with <" + Shown(m_name) + ">, not <map>");
        }
        // The map's own attributes are checked for form and dropped. An empty-element <map/> has
        // no content and no end tag, and is a valid map without tiles.
        if (readAttributes(nullptr)) {
            readMapContent();
        }
        // skipMisc has taken the '<' of the second element, so the message puts it back in front
        // of the rest.
        if (skipMisc(false)) {
            fail("'<" + Shown(restOfLine()) + "' after </map>");
        }
        if (peek() != End) {
            fail("text '" + Shown(restOfLine()) + "' after </map>");
        }
        // The last batch is given after the end of the document has been checked, so a fault there
        // keeps up to 4095 tiles from the sink.
        giveTilesRead();
    }

private:
    // Tiles go to the sink in batches, so that its call costs little beside a tile's reading.
    void give(const MapTile& tile) {
        m_tiles.push_back(tile);
        if (m_tiles.size() == TilesAtOnce) {
            giveTilesRead();
        }
    }

    void giveTilesRead() {
        if (!m_tiles.empty()) {
            // The sink sees the parser's own buffer, which is cleared and filled again afterwards,
            // so it must copy any tile it wants to keep.
            m_onTiles(m_tiles);
            m_tiles.clear();
        }
    }

    int peek() { return m_cursor.peek(); }
    int take() { return m_cursor.take(); }

    [[noreturn]] void fail(const std::string& what) const {
        // This is the line that reading has reached, which may lie below the start of the thing at
        // fault; readTile notes its own line for that reason.
        throw MapReadError(m_cursor.line(), what);
    }

    // `where` completes the sentence after "expected": "after '/'" gives "'>' expected after '/',
    // found 'x'".
    void expect(char wanted, std::string_view where) {
        const int c = take();
        if (c != wanted) {
            fail(std::string("'") + wanted + "' expected " + std::string(where) + ", found " +
                 described(c));
        }
    }

    std::string described(int c) const {
        if (c == End) {
            return "the end of the document";
        }
        if (c == '\n' || c == '\r') {
            return "a line end";
        }
        std::string quoted = "'?'";
        quoted[1] = static_cast<char>(c);
        return quoted;
    }

    // The rest of the current line, for a message about text where none may be.
    std::string restOfLine() {
        std::string text;
        // This uses up input, which is fine because its callers throw next. Stopping before the
        // line end keeps the cursor on the line that the error names, and the length limit bounds
        // the text when a document has no line ends.
        for (int c = peek(); c != End && c != '\n' && c != '\r' && text.size() < LongestText;
             c = peek()) {
            text.push_back(static_cast<char>(take()));
        }
        return text;
    }

    void skipSpace() { m_cursor.skipSpace(); }

    // Passes over spaces, comments, processing instructions and, in the prolog, a document type
    // declaration. True when it stopped after the '<' of an element, false before text or at
    // the end.
    bool skipMisc(bool prolog) {
        for (;;) {
            skipSpace();
            // Nothing is taken here, so the caller can still peek to tell the end of the document
            // from stray text.
            if (peek() != '<') {
                return false;
            }
            // The '<' has to go before the byte behind it can be seen; when that byte opens an
            // element, the caller continues with the name.
            take();
            if (peek() == '?') {
                skipPast("?>", "a processing instruction");
            } else if (peek() == '!') {
                take();
                skipDeclaration(prolog);
            } else {
                return true;
            }
        }
    }

    // After "<!": a comment, or in the prolog a document type declaration.
    void skipDeclaration(bool prolog) {
        if (peek() == '-') {
            take();
            expect('-', "to open a comment");
            skipPast("-->", "a comment");
            return;
        }
        readName("a declaration");
        // After the root element `prolog` is false, so a DOCTYPE there is refused like any other
        // declaration.
        if (!prolog || m_name != "DOCTYPE") {
            fail("cannot read <!" + Shown(m_name) + " here");
        }
        // The declaration ends at the first '>' outside quotes and its internal subset.
        int depth = 0;
        // `quote` is the open quote character, or 0 outside quotes. In <!DOCTYPE map [<!ENTITY a
        // "]>">]> the quoted ]> is passed over, the next '>' stands at depth 1, and the last one,
        // at depth 0, ends the declaration.
        for (int quote = 0;;) {
            const int c = take();
            if (c == End) {
                fail("the document ends inside <!DOCTYPE");
            }
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++depth;
            } else if (c == ']') {
                --depth;
            } else if (c == '>' && depth <= 0) {
                return;
            }
        }
    }

    // Takes bytes up to and with `closing`; `tail` is the most of its start that the bytes taken
    // end with, so "--->" closes a comment too.
    void skipPast(std::string_view closing, const char* what) {
        std::string tail;
        while (tail != closing) {
            const int c = take();
            if (c == End) {
                fail(std::string("the document ends inside ") + what);
            }
            tail.push_back(static_cast<char>(c));
            // For "-->" the bytes "---" are no start of it, so one dash is dropped and "--" stays;
            // a '>' then completes it. The loop ends at the latest with an empty tail, which every
            // text starts with.
            while (!closing.starts_with(tail)) {
                tail.erase(0, 1);
            }
        }
    }

    void readName(const char* what) {
        m_name.clear();
        // The quick way handles a name that ends within the cursor's current piece. In the other
        // cases the loop below carries on from what m_name already holds.
        if (m_cursor.takeWithinPiece(m_name, IsNameChar) && m_name.size() <= LongestText &&
            !m_name.empty()) {
            return;
        }
        // The first condition lets in a name that the quick way found too long, just to fail on
        // it. A name of exactly 4096 bytes passes if no further name character follows.
        while (m_name.size() > LongestText || IsNameChar(peek())) {
            if (m_name.size() >= LongestText) {
                fail(std::string("the name of ") + what + " is too long");
            }
            m_name.push_back(static_cast<char>(take()));
        }
        if (m_name.empty()) {
            fail(std::string("a name expected for ") + what + ", found " + described(peek()));
        }
    }

    // Reads the attributes up to the end of the start tag, keeping a tile's in `tile`. True when
    // the element has content to follow, false for an empty-element tag ("/>").
    bool readAttributes(TileValues* tile) {
        for (;;) {
            // Noted before the spaces are skipped: '>' and '/' may follow a value directly, but in
            // a="1"b="2" the second attribute is refused.
            const bool spaced = IsXmlSpace(peek());
            skipSpace();
            const int c = peek();
            if (c == '>') {
                take();
                return true;
            }
            if (c == '/') {
                take();
                expect('>', "after '/'");
                return false;
            }
            if (!spaced) {
                fail("a space expected before an attribute, found " + described(c));
            }
            readName("an attribute");
            skipSpace();
            if (peek() != '=') {
                fail("'=' expected after the attribute " + Shown(m_name) + ", found " +
                     described(peek()));
            }
            take();
            skipSpace();
            readValue();
            // Without `tile` the value is dropped, and a repeated attribute goes unnoticed.
            if (tile != nullptr) {
                keepTileAttribute(*tile);
            }
        }
    }

    void keepTileAttribute(TileValues& tile) {
        // An attribute with a name other than these four falls through the loop and is ignored.
        for (std::size_t i = 0; i < TileAttributeNames.size(); ++i) {
            if (m_name != TileAttributeNames[i]) {
                continue;
            }
            const std::uint8_t bit = static_cast<std::uint8_t>(1u << i);
            if ((tile.seen & bit) != 0) {
                fail("the tile has two " + m_name + " attributes");
            }
            tile.seen |= bit;
            // number() reads m_value and m_name, so it has to run before the next attribute
            // replaces them.
            tile.values[i] = number(static_cast<TileAttribute>(i));
        }
    }

    // The value just read as the whole number that the tile attribute must hold.
    std::int64_t number(TileAttribute attribute) const {
        // Both tables are indexed by TileAttribute, so their order must follow the enum. Just the
        // ground may be negative.
        static constexpr std::array<std::int64_t, 4> Lowest = {0, 0, 0, INT32_MIN};
        static constexpr std::array<std::int64_t, 4> Highest = {MaxMapCoordinate, MaxMapCoordinate,
                                                                MaxMapFloor, INT32_MAX};
        const auto i = static_cast<std::size_t>(attribute);
        std::string_view text = m_value;
        // Trimming plain spaces is enough for tabs and line ends typed in the value, which
        // readValue has made spaces. A tab written as &#9; stays a tab and makes the number
        // invalid.
        while (!text.empty() && text.front() == ' ') {
            text.remove_prefix(1);
        }
        while (!text.empty() && text.back() == ' ') {
            text.remove_suffix(1);
        }
        std::int64_t result = 0;
        // from_chars takes no leading '+' or space and stops at the first other character, so
        // `end` must be compared too: "12a" would otherwise pass as 12. Parsing into 64 bits lets
        // 65536 or a ground past 32 bits arrive whole and fail on the range.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
            result < Lowest[i] || result > Highest[i]) {
            fail(m_name + "=\"" + Shown(m_value) + "\" is not " +
                 (attribute == TileAttribute::Ground
                      ? std::string("a 32-bit whole number")
                      : "a whole number from 0 to " + std::to_string(Highest[i])));
        }
        return result;
    }

    // A quoted value with its character and entity references replaced and its line ends and
    // tabs made spaces, as XML reads attribute values.
    void readValue() {
        const int quote = take();
        if (quote != '"' && quote != '\'') {
            fail("a quoted value expected for " + Shown(m_name) + ", found " + described(quote));
        }
        m_value.clear();
        // The quick way copies a value that needs no change and closes within the current piece. A
        // reference, a tab, a line end or the end of the piece leads to the loop below, which adds
        // to what has been copied.
        if (m_cursor.takeWithinPiece(m_value,
                                     [quote](int c) {
                                         return c != quote && c != '<' && c != '&' && c != '\t' &&
                                                c != '\n' && c != '\r';
                                     }) &&
            peek() == quote && m_value.size() <= LongestText) {
            take();
            return;
        }
        for (;;) {
            if (m_value.size() > LongestText) {
                fail("the value of " + Shown(m_name) + " is too long");
            }
            const int c = take();
            if (c == quote) {
                return;
            }
            // XML allows no '<' in a value, so a forgotten closing quote is caught at the next tag
            // instead of swallowing the tiles after it.
            if (c == End || c == '<') {
                fail("the value of " + Shown(m_name) + " is not closed");
            }
            if (c == '&') {
                appendReference();
            } else {
                m_value.push_back(IsXmlSpace(c) ? ' ' : static_cast<char>(c));
            }
        }
    }

    void appendReference() {
        std::string name;
        for (int c = take(); c != ';'; c = take()) {
            // The length limit keeps a bare '&' from collecting the rest of the document in search
            // of a ';'.
            if (c == End || name.size() > 16) {
                fail("a reference in the value of " + Shown(m_name) + " is not closed by ';'");
            }
            name.push_back(static_cast<char>(c));
        }
        static constexpr std::array<std::pair<std::string_view, char>, 5> Entities = {
            {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}}};
        for (const auto& [entity, character] : Entities) {
            if (name == entity) {
                m_value.push_back(character);
                return;
            }
        }
        const bool hex = name.starts_with("#x");
        std::uint32_t code = 0;
        // "#x41" leaves "41" to be read in base 16 and "#65" leaves "65" in base 10, both giving
        // 'A'. An unknown name such as "nbsp" leaves no digits and is refused below.
        const std::string_view digits =
            std::string_view(name).substr(hex ? 2 : (name.starts_with('#') ? 1 : name.size()));
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        // The code is stored as one char, so it must be ASCII; larger codes would need encoding as
        // several bytes.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            code == 0 || code > 0x7F) {
            fail("cannot read the reference &" + Shown(name) + "; in the value of " +
                 Shown(m_name));
        }
        m_value.push_back(static_cast<char>(code));
    }

    void readMapContent() {
        for (;;) {
            skipSpaceAndComments();
            const int c = peek();
            if (c == End) {
                fail("the document ends before </map>");
            }
            if (c != '<') {
                fail("text '" + Shown(restOfLine()) + "' where a tile was expected");
            }
            // Tried while the '<' is still untaken, since the piece must start with the whole
            // tile. A false answer has moved nothing, and the general steps read the same bytes.
            if (takeWrittenTile()) {
                continue;
            }
            take();
            if (peek() == '/') {
                take();
                readEndTag("map");
                return;
            }
            readName("an element");
            if (m_name != "tile") {
                std::string message = "<";
                message += Shown(m_name);
                message += "> where a tile was expected";
                fail(message);
            }
            readTile();
        }
    }

    // Takes a tile as the converter writes it, the common case, without the general steps.
    bool takeWrittenTile() {
        MapTile tile;
        const std::string_view piece = m_cursor.piece();
        const std::size_t length = TileLine::read(piece, tile);
        if (length == 0) {
            return false;
        }
        // The cursor moves on just when the whole tile was read; `length` is the number of bytes
        // it took up.
        m_cursor.taken(piece.data() + length);
        give(tile);
        return true;
    }

    // Passes over spaces, comments and processing instructions inside an element; stops before
    // the '<' of anything else, or before text.
    void skipSpaceAndComments() {
        for (;;) {
            skipSpace();
            // Looks at two bytes without taking them, because the '<' of a tag has to stay for the
            // caller, unlike in skipMisc. With fewer than two bytes left there is nothing to pass
            // over, and the caller reports what it finds.
            const std::span<const std::uint8_t> ahead = m_cursor.peekBytes(2);
            if (ahead.size() < 2 || ahead[0] != '<' || (ahead[1] != '!' && ahead[1] != '?')) {
                return;
            }
            take();
            if (take() == '?') {
                skipPast("?>", "a processing instruction");
                continue;
            }
            // The two takes run in order, one for each dash. Anything else after "<!" fails here,
            // such as the '[' of a CDATA section.
            if (take() != '-' || take() != '-') {
                fail("cannot read '<!' inside an element; only comments may stand there");
            }
            skipPast("-->", "a comment");
        }
    }

    // Expects "</" to be taken already. Spaces may stand between the name and the '>'.
    void readEndTag(std::string_view element) {
        readName("an end tag");
        if (m_name != element) {
            fail("</" + Shown(m_name) + "> where </" + std::string(element) + "> was expected");
        }
        skipSpace();
        expect('>', "to close </" + std::string(element));
    }

    void readTile() {
        // Kept for the check of missing attributes below: a start tag may span several lines, and
        // by then the cursor is past its end.
        const std::uint64_t line = m_cursor.line();
        TileValues values;
        // True for a start tag closed by '>', which needs its </tile>; a tag ending in "/>" skips
        // this.
        if (readAttributes(&values)) {
            skipSpaceAndComments();
            if (take() != '<' || take() != '/') {
                fail("a tile holds nothing but spaces and comments; </tile> expected");
            }
            readEndTag("tile");
        }
        for (std::size_t i = 0; i < TileAttributeNames.size(); ++i) {
            // The first missing attribute in the order x, y, z, ground is the one named.
            if ((values.seen & (1u << i)) == 0) {
                throw MapReadError(line, "a tile without " + std::string(TileAttributeNames[i]));
            }
        }
        MapTile tile;
        // The casts lose nothing, as number() has held x, y and z to their limits from 0 up and
        // the ground to 32 bits.
        tile.x = static_cast<std::uint32_t>(values.values[0]);
        tile.y = static_cast<std::uint32_t>(values.values[1]);
        tile.z = static_cast<std::uint32_t>(values.values[2]);
        tile.item = static_cast<std::int32_t>(values.values[3]);
        give(tile);
    }

    XmlCursor m_cursor;
    // A reference, so the sink must outlive the parser; ReadMapTiles keeps the parser for a single
    // call.
    const TilesSink& m_onTiles;
    std::vector<MapTile> m_tiles; // read and not yet given
    // While a value is read this is still its attribute's name, which the messages about the value
    // use.
    std::string m_name;
    std::string m_value;
};

} // namespace

void ReadMapTiles(image::ByteStream& stream, const TilesSink& onTiles) {
    // The sink is not called at all for a map without tiles, and an exception from it ends the
    // reading and goes on to the caller.
    MapTileParser(stream, onTiles).parse();
}

} // namespace mapgen
