/*
 * Registers a subcommand with the parser and turns picture arguments into file names. Both ways of
 * naming pictures go through util::ExpandWildcards: PicturesNamedBy lets one argument stand for
 * several files, while addPictureArgument insists on exactly one.
 */
#include "cli/command.h"

#include "util/wildcard_expansion.h"

namespace cli {

namespace {

// Why an argument with wildcards that matches no file is refused.
std::string NoFileMatches(const std::string& argument) {
    return "No file matches \"" + argument + "\"";
}

} // namespace

std::vector<std::string> PicturesNamedBy(const std::vector<std::string>& arguments) {
    std::vector<std::string> pictures;
    for (const std::string& argument : arguments) {
        const std::vector<std::string> named = util::ExpandWildcards(argument);
        if (named.empty()) {
            throw CLI::ValidationError("picture", NoFileMatches(argument));
        }
        // The files of one argument stay together in argument order, and a file named by two
        // arguments is listed twice.
        pictures.insert(pictures.end(), named.begin(), named.end());
    }
    return pictures;
}

Command::Command(CLI::App& parent, const std::string& name, const std::string& description)
    : m_app(parent.add_subcommand(name, description)) {}

void Command::addPictureArgument(std::string& picture) {
    // The parser puts the option's name before the message of a failed transform.
    m_app->add_option("picture", picture, "The BMP or PNG picture; - for standard input")
        ->required()
        ->type_name("PICTURE")
        ->transform([command = m_app->get_name()](const std::string& argument) {
            // Runs during parsing, so the bound string already holds the expanded name when
            // execute is called. The command's name is captured by value because the parser keeps
            // this lambda after addPictureArgument returns.
            const std::vector<std::string> pictures = util::ExpandWildcards(argument);
            if (pictures.empty()) {
                throw CLI::ValidationError(NoFileMatches(argument));
            }
            if (pictures.size() > 1) {
                throw CLI::ValidationError("\"" + argument + "\" matches " +
                                           std::to_string(pictures.size()) + " files; " + command +
                                           " takes one picture");
            }
            return pictures.front();
        });
}

} // namespace cli
