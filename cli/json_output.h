#pragma once

#include <nlohmann/json.hpp>

#include <ostream>

namespace cli {

// Writes `document` indented by two blanks and ended by a line break. Text that is not UTF-8 (list
// lines in another encoding) has its stray bytes replaced by U+FFFD, so the output stays JSON.
void PrintJsonDocument(std::ostream& out, const nlohmann::json& document);

} // namespace cli
