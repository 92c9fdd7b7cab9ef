/*
 * Turns a JSON value into text, leaving valid non-ASCII characters unescaped.
 */
#include "cli/json_output.h"

namespace cli {

void PrintJsonDocument(std::ostream& out, const nlohmann::json& document) {
    out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

} // namespace cli
