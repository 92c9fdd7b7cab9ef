#pragma once

#include "cli/command.h"
#include "cli/list_options.h"

#include <string>

namespace cli {

// info PICTURE [list options] [--json]: what the headers of a BMP or PNG say, as the decoder reads
// them; for a picture with transparency, how many pixels are fully transparent and, in the text
// form, what the table makes of them.
class InfoCommand : public Command {
public:
    explicit InfoCommand(CLI::App& parent);

    int execute(const Context& context) override;

private:
    std::string m_picture;
    ListOptions m_lists;
    bool m_json = false;
};

} // namespace cli
