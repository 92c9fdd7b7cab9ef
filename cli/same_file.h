#pragma once

#include "util/file_io.h"

#include <string>
#include <vector>

namespace cli {

// A file a run reads, with what it is to the user, such as "the picture" or "the item list".
struct RunInput {
    std::string path;
    std::string role;
};

// Throws std::runtime_error when writing `output` would overwrite the picture `input`: when both
// name one file (through links too). An input "-" is standard input, read from `standardInput`,
// which may be that file too (as in "-o X < X"); an output "-" names no file.
void RefuseOutputOverInput(const std::string& input, const std::string& output,
                           const std::string& standardInput = util::StandardInputName);

// As RefuseOutputOverInput for each of `inputs`; a file that does not exist yet counts too, since
// writing it would change what the next run reads.
void RefuseOutputOverInputs(const std::string& output, const std::vector<RunInput>& inputs,
                            const std::string& standardInput = util::StandardInputName);

// Throws std::runtime_error when two outputs of one run would go to one file, existing or not, or
// both to standard output ("-"). Their roles are words such as "document", without an article.
void RefuseSharedOutput(const RunInput& first, const RunInput& second);

} // namespace cli
