/*
 * Registers a subcommand with the parent parser and keeps the pointer to it, through which its
 * options are added later.
 */
#include "cli/command.h"

namespace cli {

Command::Command(CLI::App& parent, const std::string& name, const std::string& description)
    : m_app(parent.add_subcommand(name, description)) {}

void Command::addPictureArgument(std::string& picture) {
    m_app->add_option("picture", picture, "The BMP or PNG picture; - for standard input")
        ->required()
        ->type_name("PICTURE");
}

} // namespace cli
