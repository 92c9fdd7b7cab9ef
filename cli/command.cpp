#include "cli/command.h"

namespace cli {

Command::Command(CLI::App& parent, const std::string& name, const std::string& description)
    : m_app(parent.add_subcommand(name, description)) {}

} // namespace cli
