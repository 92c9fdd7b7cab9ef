#include "cli/check_command.h"

#include "cli/exit_status.h"
#include "cli/json_output.h"
#include "cli/list_checker.h"
#include "cli/terminal_text.h"
#include "image/rgb_text.h"
#include "mapgen/color_item_table.h"
#include "util/file_io.h"

#include <optional>
#include <stdexcept>
#include <utility>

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

// The colour a colour line gives a pixel, if it gives one.
std::optional<image::ColorValue> LineColor(const std::string& line) {
    try {
        const std::int32_t value = mapgen::ListLineValue(line);
        return image::IsPixelColor(value) ? std::optional<image::ColorValue>(value) : std::nullopt;
    } catch (const std::runtime_error&) {
        return std::nullopt; // not a colour; the problems say why
    }
}

// Every colour line beside the colour it stands for: "  3: 0xFF = 255 = #FF0000".
void PrintColorLines(std::ostream& out, const lists::Lines& colors) {
    out << "Colour lines:\n";
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const std::string& line = colors[i];
        out << "  " << i + 1 << ": " << (line.empty() ? "(empty)" : EscapeControlBytes(line));
        if (const auto color = LineColor(line)) {
            if (line != std::to_string(*color)) {
                out << " = " << *color;
            }
            out << " = " << image::RgbText(*color);
        }
        out << '\n';
    }
}

nlohmann::json SourceJson(const std::string& path, const lists::Lines& lines) {
    return {{"file", path}, {"exists", util::FileExists(path)}, {"lines", lines.size()}};
}

// The shape is documented with the command's --json option.
void PrintJson(std::ostream& out, const ListPaths& paths, const lists::ListPair& lists,
               const std::vector<ListProblem>& problems) {
    nlohmann::json colorLines = nlohmann::json::array();
    for (std::size_t i = 0; i < lists.colors.size(); ++i) {
        const auto color = LineColor(lists.colors[i]);
        colorLines.push_back(
            {{"line", i + 1},
             {"text", lists.colors[i]},
             {"value", color ? nlohmann::json(*color) : nlohmann::json()},
             {"rgb", color ? nlohmann::json(image::RgbText(*color)) : nlohmann::json()}});
    }
    nlohmann::json found = nlohmann::json::array();
    for (const ListProblem& problem : problems) {
        found.push_back(
            {{"file", problem.file.empty() ? nlohmann::json() : nlohmann::json(problem.file)},
             {"line", problem.line > 0 ? nlohmann::json(problem.line) : nlohmann::json()},
             {"text", problem.text}});
    }
    PrintJsonDocument(out, {{"items", SourceJson(paths.items, lists.items)},
                            {"colors", SourceJson(paths.colors, lists.colors)},
                            {"colorLines", colorLines},
                            {"problems", found}});
}

} // namespace

CheckCommand::CheckCommand(CLI::App& parent)
    : Command(parent, "check", "Report the problems of the item and colour lists before a run") {
    m_lists.addTo(app());
    app().add_flag("--json", m_json,
                   "A JSON object: items and colors (file, exists, lines), colorLines (line, "
                   "text, value and rgb, null when the line is no colour) and problems (file "
                   "and line, null when they concern both lists or a whole file, and text)");
}

int CheckCommand::execute(const Context& context) {
    const ListPaths paths = m_lists.paths(context.environment.appDir);
    const lists::ListPair lists = paths.load();
    const lists::Lines names = paths.loadNames();
    std::vector<ListProblem> problems = CheckByteZeros(paths);
    for (ListProblem& problem : CheckLists(lists, paths, names)) {
        problems.push_back(std::move(problem));
    }
    if (m_json) {
        PrintJson(context.out, paths, lists, problems);
        return problems.empty() ? ExitSuccess : ExitFailure;
    }
    PrintSource(context.out, "Items:  ", paths.items, lists.items);
    PrintSource(context.out, "Colors: ", paths.colors, lists.colors);
    if (util::FileExists(paths.names())) {
        PrintSource(context.out, "Names:  ", paths.names(), names);
    }
    PrintColorLines(context.out, lists.colors);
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
