#pragma once

// The fixed lines of a map document, written out here so that tests check the program's own
// texts against them rather than trust those.

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

inline const std::string Declaration = "<?xml version=\"1.0\"?>";
inline const std::string MapTag =
    "<map width=\"9000\" height=\"9000\"  templex=\"0\" templey=\"0\" templez=\"0\">";

// The lines joined by CR LF, with no break after the last one. An empty line still gets its break.
inline std::string JoinCrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text += "\r\n";
        }
        text += lines[i];
    }
    return text;
}

} // namespace testsupport
