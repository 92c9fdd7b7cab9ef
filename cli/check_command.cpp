#include "cli/check_command.h"

#include "cli/exit_status.h"
#include "cli/list_checker.h"
#include "util/file_io.h"

namespace cli {

namespace {

void PrintSource(std::ostream& out, const char* label, const std::string& path,
                 const lists::Lines& lines) {
    out << label << path;
    if (util::FileExists(path)) {
        out << " (" << lines.size() << (lines.size() == 1 ? " line)\n" : " lines)\n");
    } else {
        out << " is missing: the " << lines.size() << " built-in lines stand in\n";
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

    const std::vector<ListProblem> problems = CheckLists(lists, paths);
    for (const ListProblem& problem : problems) {
        context.out << problem.describe() << '\n';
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
