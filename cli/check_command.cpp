/*
 * Reports what is wrong with the item and colour lists, as text for a terminal or as one JSON
 * object. execute() resolves the paths, loads the lines and gathers the problems of three checks
 * into one vector. Either form then prints from that same data, so the two agree on the problems
 * and on the exit status. Both use LineColor() to decide which colour a line stands for. The text
 * form escapes control bytes in paths, lines and problems, while the JSON form puts the raw text
 * into JSON values.
 */
#include "cli/check_command.h"

#include "cli/exit_status.h"
#include "cli/json_output.h"
#include "cli/terminal_text.h"
#include "image/rgb_text.h"
#include "mapgen/color_item_table.h"
#include "reports/list_checker.h"
#include "util/file_io.h"

#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace cli {

namespace {

// `lines` is the number of lines loaded, not a count taken from the file here; for a missing file
// it is therefore the number of built-in lines. The file's existence is looked up again at the
// moment of printing.
void PrintSource(std::ostream& out, const char* label, const std::string& path, std::size_t lines) {
    out << label << EscapeControlBytes(path);
    if (util::FileExists(path)) {
        out << " (" << lines << (lines == 1 ? " line)\n" : " lines)\n");
    } else {
        out << " is missing: the " << lines << " built-in lines stand in\n";
    }
}

// The colour a colour line gives a pixel, if it gives one.
std::optional<image::ColorValue> LineColor(std::string_view line) {
    // Two cases end in nullopt: a line that ListLineValue rejects with std::runtime_error, and a
    // number that IsPixelColor refuses. An exception of another type passes through to the caller.
    try {
        const std::int32_t value = mapgen::ListLineValue(std::string(line));
        return image::IsPixelColor(value) ? std::optional<image::ColorValue>(value) : std::nullopt;
    } catch (const std::runtime_error&) {
        return std::nullopt; // not a colour; the problems say why
    }
}

// Every colour line beside the colour it stands for: "  3: 0xFF = 255 = #FF0000".
void PrintColorLines(std::ostream& out, const lists::LineList& colors) {
    out << "Colour lines:\n";
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const std::string_view line = colors[i];
        out << "  " << i + 1 << ": " << (line.empty() ? "(empty)" : EscapeControlBytes(line));
        if (const auto color = LineColor(line)) {
            // The decimal value is left out when the line already is that text: "255" prints only
            // " = #FF0000", while "0xFF" prints " = 255 = #FF0000".
            if (line != std::to_string(*color)) {
                out << " = " << *color;
            }
            out << " = " << image::RgbText(*color);
        }
        out << '\n';
    }
}

nlohmann::json SourceJson(const std::string& path, std::size_t lines) {
    return {{"file", path}, {"exists", util::FileExists(path)}, {"lines", lines}};
}

// The shape is documented with the command's --json option. The colour lines, one object each,
// are written as they are made, so that a long list is never held as JSON; the document is the
// one that nlohmann::json would write of it whole, its keys in order.
void PrintJson(std::ostream& out, const ListPaths& paths, const lists::LineListPair& lists,
               const std::vector<ListProblem>& problems) {
    out << "{\n  \"colorLines\": [";
    for (std::size_t i = 0; i < lists.colors.size(); ++i) {
        const std::string text(lists.colors[i]);
        const auto color = LineColor(text);
        const nlohmann::json line = {
            {"line", i + 1},
            {"text", text},
            {"value", color ? nlohmann::json(*color) : nlohmann::json()},
            {"rgb", color ? nlohmann::json(image::RgbText(*color)) : nlohmann::json()}};
        // The separator goes before each object, not after it, so no comma is left behind the last
        // one.
        out << (i == 0 ? "\n" : ",\n") << IndentedJson(line, 4);
    }
    // An empty list closes on the line that opened it, as "[]"; otherwise the bracket gets a line
    // of its own.
    out << (lists.colors.empty() ? "]" : "\n  ]");
    nlohmann::json found = nlohmann::json::array();
    for (const ListProblem& problem : problems) {
        found.push_back(
            {{"file", problem.file.empty() ? nlohmann::json() : nlohmann::json(problem.file)},
             {"line", problem.line > 0 ? nlohmann::json(problem.line) : nlohmann::json()},
             {"text", problem.text}});
    }
    // nlohmann::json sorts an object's keys, and "colorLines" sorts ahead of "colors", "items" and
    // "problems", which is why it can be written first. substr(2) below cuts the opening brace and
    // its line break, so this text has to begin with exactly those two characters; its closing
    // brace ends the whole document.
    const std::string rest =
        IndentedJson({{"items", SourceJson(paths.items, lists.items.size())},
                      {"colors", SourceJson(paths.colors, lists.colors.size())},
                      {"problems", found}},
                     0);
    // The other members follow the colour lines inside the same object.
    out << ",\n" << std::string_view(rest).substr(2) << '\n';
}

} // namespace

CheckCommand::CheckCommand(CLI::App& parent)
    : Command(parent, "check", "Report the problems of the item and colour lists before a run") {
    m_lists.addTo(app());
    // CLI11 keeps a reference to m_json and sets it while parsing, so this object must still be
    // alive, at the same address, when the arguments are parsed.
    app().add_flag("--json", m_json,
                   "A JSON object: items and colors (file, exists, lines), colorLines (line, "
                   "text, value and rgb, null when the line is no colour) and problems (file "
                   "and line, null when they concern both lists or a whole file, and text)");
}

int CheckCommand::execute(const Context& context) {
    const ListPaths paths = m_lists.paths(context.environment.appDir);
    const lists::LineListPair lists = paths.loadLines();
    const std::size_t nameLines = lists::CountNameLines(paths.names());
    // The order of the three checks is the order in which the problems are reported: zero bytes
    // first, then the lists, then the variants.
    std::vector<ListProblem> problems = CheckByteZeros(paths);
    for (ListProblem& problem : CheckLists(lists, paths, nameLines)) {
        problems.push_back(std::move(problem));
    }
    const lists::Lines variants = paths.loadVariants();
    for (ListProblem& problem : CheckVariants(variants, lists.items.size(), paths)) {
        problems.push_back(std::move(problem));
    }
    if (m_json) {
        PrintJson(context.out, paths, lists, problems);
        return problems.empty() ? ExitSuccess : ExitFailure;
    }
    PrintSource(context.out, "Items:  ", paths.items, lists.items.size());
    PrintSource(context.out, "Colors: ", paths.colors, lists.colors.size());
    // The names and variants files get a line only when they exist, which keeps them clear of
    // PrintSource's wording about built-in lines.
    if (util::FileExists(paths.names())) {
        PrintSource(context.out, "Names:  ", paths.names(), nameLines);
    }
    if (util::FileExists(paths.variants())) {
        PrintSource(context.out, "Variants: ", paths.variants(), variants.size());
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
