#include "reports/list_table.h"

#include "reports/list_checker.h"

#include <optional>
#include <stdexcept>

namespace cli {

namespace {

// "<file>:<line>: <message>" when the non-empty `line` is no integer.
void ConvertLine(const std::string& line, const std::string& file, std::size_t index) {
    if (line.empty()) {
        return;
    }
    try {
        mapgen::ListLineValue(line);
    } catch (const std::runtime_error& e) {
        std::string message = file + ":" + std::to_string(index + 1) + ": " + e.what();
        if (const std::optional<std::string> mark =
                index == 0 ? ByteOrderMarkText(line) : std::nullopt) {
            message += ": " + *mark;
        }
        throw std::runtime_error(message);
    }
}

} // namespace

void BuildTableFromLists(mapgen::ColorItemTable& table, const lists::ListPair& lists,
                         const ListPaths& paths) {
    try {
        mapgen::BuildColorItemTable(table, lists.items, lists.colors);
    } catch (const std::runtime_error&) {
        if (lists.items.size() > static_cast<std::size_t>(mapgen::ColorItemTable::Capacity)) {
            throw; // refused before any line was read
        }
        // The build stopped at its first failure; walk the lines in its order to find out whether
        // that was a line, and which.
        for (std::size_t i = 0; i < lists.items.size() && i < lists.colors.size(); ++i) {
            ConvertLine(lists.items[i], paths.items, i);
            ConvertLine(lists.colors[i], paths.colors, i);
        }
        if (lists.colors.size() < lists.items.size()) {
            ConvertLine(lists.items[lists.colors.size()], paths.items, lists.colors.size());
        }
        throw;
    }
}

} // namespace cli
