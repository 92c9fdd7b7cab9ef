#include "cli/json_output.h"

namespace cli {

void PrintJsonDocument(std::ostream& out, const nlohmann::json& document) {
    out << IndentedJson(document, 0) << '\n';
}

std::string IndentedJson(const nlohmann::json& value, std::size_t indent) {
    const std::string text = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (indent == 0) {
        return text;
    }
    // Text inside the document has its line breaks escaped: every break starts a line of it.
    const std::string blanks(indent, ' ');
    std::string shifted = blanks;
    for (const char c : text) {
        shifted += c;
        if (c == '\n') {
            shifted += blanks;
        }
    }
    return shifted;
}

} // namespace cli
