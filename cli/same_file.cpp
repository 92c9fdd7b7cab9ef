/*
 * Stops a run whose output would land on one of its inputs or on its other output. Paths are
 * compared by the file they reach and not by their text, and "-" is kept apart because it names a
 * stream. These checks only compare and throw, so a caller must make them before it opens an
 * output.
 */
#include "cli/same_file.h"

#include "util/file_io.h"
#include "util/path_text.h"

#include <filesystem>
#include <stdexcept>

namespace cli {

namespace {

// Whether writing `first` and `second` reaches one file: one existing file, or one path once
// links and "." and ".." are resolved.
bool SameTarget(const std::string& first, const std::string& second) {
    // Finds one existing file under two names, such as hard links, which the comparison of paths
    // below cannot see.
    if (util::SameFile(first, second)) {
        return true;
    }
    std::error_code ec;
    // weakly_canonical resolves the part of a path that exists and tidies the rest as text, so a
    // file not yet made can be compared too: with no directory "new", "new/../a.xml" equals
    // "a.xml". The path is made absolute first, as a relative one with no existing part would stay
    // relative.
    const auto one =
        std::filesystem::weakly_canonical(std::filesystem::absolute(util::PathOf(first), ec), ec);
    const auto other =
        std::filesystem::weakly_canonical(std::filesystem::absolute(util::PathOf(second), ec), ec);
    return !ec && one == other;
}

} // namespace

void RefuseOutputOverInput(const std::string& input, const std::string& output,
                           const std::string& standardInput) {
    RefuseOutputOverInputs(output, {{input, "the picture"}}, standardInput);
}

void RefuseOutputOverInputs(const std::string& output, const std::vector<RunInput>& inputs,
                            const std::string& standardInput) {
    if (output == "-") {
        return;
    }
    // The first clash throws, so the order of `inputs` decides which role the message names.
    for (const RunInput& input : inputs) {
        // Standard input may be a file too, such as the output itself in "-o X < X".
        if (input.path == "-" && util::SameFile(standardInput, output)) {
            throw std::runtime_error("The output \"" + util::FullPath(output) + "\" is " +
                                     input.role +
                                     " read from standard input itself; write to another file");
        }
        if (input.path != "-" && SameTarget(input.path, output)) {
            throw std::runtime_error("The output \"" + util::FullPath(output) + "\" is " +
                                     input.role + " \"" + util::FullPath(input.path) +
                                     "\" itself; write to another file");
        }
    }
}

void RefuseSharedOutput(const RunInput& first, const RunInput& second) {
    // Equal text is tested first and catches "-" given twice. After that a "-" on either side ends
    // the test, so that it is never resolved as a file of that name.
    if (first.path == second.path ||
        (first.path != "-" && second.path != "-" && SameTarget(first.path, second.path))) {
        std::string message =
            "The " + first.role + " and the " + second.role + " would both be written to ";
        message += first.path == "-" ? "standard output" : '"' + util::FullPath(first.path) + '"';
        throw std::runtime_error(message + "; write them to different files");
    }
}

} // namespace cli
