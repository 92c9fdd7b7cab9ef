#include "cli/palette_import_command.h"

#include "cli/exit_status.h"
#include "cli/gimp_palette.h"
#include "cli/list_pair_writer.h"
#include "cli/rgb_text.h"
#include "mapgen/color_item_table.h"
#include "util/file_io.h"
#include "util/integer_text.h"

#include <map>
#include <optional>
#include <stdexcept>

namespace cli {

namespace {

// The first word of `name` that is a decimal integer, such as 4608 in "4608 (pair 1)".
std::optional<std::int32_t> ItemNumber(std::string_view name) {
    while (!name.empty()) {
        const std::size_t start = name.find_first_not_of(" \t");
        if (start == std::string_view::npos) {
            break;
        }
        name.remove_prefix(start);
        const std::string_view word = name.substr(0, name.find_first_of(" \t"));
        name.remove_prefix(word.size());
        const std::string_view digits = word.starts_with('-') ? word.substr(1) : word;
        if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos) {
            try {
                return util::StrToInt(word);
            } catch (const std::runtime_error&) {
                return std::nullopt; // beyond the 32-bit range
            }
        }
    }
    return std::nullopt;
}

std::string Where(const std::string& file, const PaletteEntry& entry) {
    return file + ":" + std::to_string(entry.line) + ": ";
}

} // namespace

PaletteImportCommand::PaletteImportCommand(CLI::App& palette)
    : Command(palette, "import",
              "Write the item and colour lists from a GIMP palette whose colour names start "
              "with item numbers") {
    app()
        .add_option("palette", m_palette, "The GIMP palette (.gpl)")
        ->required()
        ->type_name("PALETTE");
    m_lists.addTo(app());
}

int PaletteImportCommand::execute(const Context& context) {
    const std::vector<PaletteEntry> entries =
        ParseGimpPalette(util::ReadFileBytes(m_palette), m_palette);
    if (entries.size() > static_cast<std::size_t>(mapgen::ColorItemTable::Capacity)) {
        throw std::runtime_error(m_palette + ": " + std::to_string(entries.size()) +
                                 " colours, but the table holds at most " +
                                 std::to_string(mapgen::ColorItemTable::Capacity) + " pairs");
    }
    lists::ListPair lists;
    std::map<image::ColorValue, std::pair<std::int32_t, int>> itemOf; // colour: item, line
    for (const PaletteEntry& entry : entries) {
        const std::optional<std::int32_t> item = ItemNumber(entry.name);
        if (!item) {
            throw std::runtime_error(Where(m_palette, entry) + "the colour name '" + entry.name +
                                     "' holds no item number");
        }
        const auto [at, added] = itemOf.emplace(entry.color, std::pair(*item, entry.line));
        if (!added && at->second.first != *item) {
            throw std::runtime_error(Where(m_palette, entry) + "colour " + RgbText(entry.color) +
                                     " stands for item " + std::to_string(*item) +
                                     " here and for item " + std::to_string(at->second.first) +
                                     " on line " + std::to_string(at->second.second));
        }
        lists.items.push_back(std::to_string(*item));
        lists.colors.push_back(std::to_string(entry.color));
    }
    const ListPaths paths = m_lists.paths(context.environment.appDir);
    WriteListsTogether(paths, lists, context.out);
    context.out << "Wrote " << lists.items.size() << (lists.items.size() == 1 ? " pair" : " pairs")
                << " to " << paths.items << " and " << paths.colors << '\n';
    return ExitSuccess;
}

} // namespace cli
