#pragma once

#include "cli/command.h"
#include "cli/list_options.h"
#include "mapgen/map_picture.h"

#include <string>
#include <vector>

namespace cli {

// render MAP.xml -o PICTURE [--floor Z] [--origin X,Y] [--size W,H] [list options]: a map
// document drawn back as a picture (PNG, or 24-bit BMP by the name), each tile in its item's
// colour from the table; what no pair's colour could show is reported on standard error.
class RenderCommand : public Command {
public:
    explicit RenderCommand(CLI::App& parent);

    int execute(const Context& context) override;

private:
    std::string m_map;
    std::string m_output;
    ListOptions m_lists;
    unsigned m_floor = mapgen::MapView{}.floor;
    std::vector<unsigned> m_origin;
    std::vector<unsigned> m_size;
};

} // namespace cli
