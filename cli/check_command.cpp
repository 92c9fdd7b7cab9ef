#include "cli/check_command.h"

#include "cli/exit_status.h"
#include "cli/list_checker.h"
#include "cli/rgb_text.h"
#include "cli/terminal_text.h"
#include "mapgen/color_item_table.h"
#include "util/file_io.h"

#include <stdexcept>

namespace cli {

namespace {

void PrintSource(std::ostream& out, const char* label, const std::string& path,
                 const lists::Lines& lines) {
    out << label << EscapeControlBytes(path);
    if (util::FileExists(path)) {
        out << " (" << lines.size() << (lines.size() == 1 ? " line)\n" : " lines)\n");
    } else {
        out << " is missing: the " << lines.size() << " built-in lines stand in\n";
    }
}

// Every colour line beside the colour it stands for: "  3: 0xFF = 255 = #FF0000".
void PrintColorLines(std::ostream& out, const lists::Lines& colors) {
    out << "Colour lines:\n";
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const std::string& line = colors[i];
        out << "  " << i + 1 << ": " << (line.empty() ? "(empty)" : EscapeControlBytes(line));
        try {
            const std::int32_t value = mapgen::ListLineValue(line);
            if (image::IsPixelColor(value)) {
                if (line != std::to_string(value)) {
                    out << " = " << value;
                }
                out << " = " << RgbText(value);
            }
        } catch (const std::runtime_error&) {
            // Not a colour; the problems below say why.
        }
        out << '\n';
    }
}

} // namespace

CheckCommand::CheckCommand(CLI::App& parent)
    : Command(parent, "check", "Report the problems of the item and colour lists before a run") {
    m_lists.addTo(app());
}

int CheckCommand::execute(const Context& context) {
    const ListPaths paths = m_lists.paths(context.environment.appDir);
    const lists::ListPair lists = paths.load();
    PrintSource(context.out, "Items:  ", paths.items, lists.items);
    PrintSource(context.out, "Colors: ", paths.colors, lists.colors);
    PrintColorLines(context.out, lists.colors);

    const std::vector<ListProblem> problems = CheckLists(lists, paths);
    for (const ListProblem& problem : problems) {
        context.out << EscapeControlBytes(problem.describe()) << '\n';
    }
    if (problems.empty()) {
        context.out << "No problems found.\n";
        return ExitSuccess;
    }
    context.out << problems.size() << (problems.size() == 1 ? " problem" : " problems")
                << " found.\n";
    return ExitFailure;
}

} // namespace cli
