#pragma once

#include <string>

namespace cli {

// Throws std::runtime_error when writing `output` would overwrite the picture `input`: when both
// name one file (through links too). "-" names no file.
void RefuseOutputOverInput(const std::string& input, const std::string& output);

} // namespace cli
