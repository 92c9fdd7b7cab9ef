#pragma once

#include "cli/context.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace cli {

// The pictures that PICTURE arguments name, in order: each argument itself ("-" for standard
// input), but on Windows an argument with wildcards the files it matches (util::ExpandWildcards).
// Throws CLI::ValidationError naming an argument that matches no file.
std::vector<std::string> PicturesNamedBy(const std::vector<std::string>& arguments);

// One subcommand of tilvrane-cli: it registers its options with the parser and runs when chosen.
class Command {
public:
    Command(CLI::App& parent, const std::string& name, const std::string& description);
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    bool chosen() const { return m_app->parsed(); }

    // Runs the command after a successful parse and returns the exit status. Failures are thrown
    // as exceptions whose message is the one to show.
    virtual int execute(const Context& context) = 0;

protected:
    CLI::App& app() { return *m_app; }
    // The required PICTURE argument: a BMP or PNG file, or "-" for standard input; with wildcards
    // on Windows it must match one file (see PicturesNamedBy).
    void addPictureArgument(std::string& picture);

private:
    CLI::App* m_app; // owned by the parent
};

} // namespace cli
