#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <ostream>
#include <string>

namespace cli {

// Writes `document` indented by two blanks and ended by a line break. Text that is not UTF-8 (list
// lines in another encoding) has its stray bytes replaced by U+FFFD, so the output stays JSON.
void PrintJsonDocument(std::ostream& out, const nlohmann::json& document);

// `value` as PrintJsonDocument writes it, without the line break, every line shifted right by
// `indent` blanks, for a document written a piece at a time.
std::string IndentedJson(const nlohmann::json& value, std::size_t indent);

} // namespace cli
