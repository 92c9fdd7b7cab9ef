#pragma once

#include <cstddef>

namespace widgets {

enum class XmlTokenKind {
    Text,           // character data, and blanks inside a tag
    Symbol,         // < </ > /> and = of a tag
    ElementName,    // the name after < or </
    AttributeName,  // a name inside a tag
    AttributeValue, // a quoted value, quotes included
    Declaration,    // <?...?> and <!...>
    Comment,        // <!--...-->
};

// A run of one kind in a line: bytes [begin, begin + length).
struct XmlToken {
    std::size_t begin = 0;
    std::size_t length = 0;
    XmlTokenKind kind = XmlTokenKind::Text;

    bool operator==(const XmlToken&) const = default;
};

} // namespace widgets
