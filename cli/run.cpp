#include "cli/run.h"

#include "cli/check_command.h"
#include "cli/colors_command.h"
#include "cli/convert_command.h"
#include "cli/decode_command.h"
#include "cli/error_output.h"
#include "cli/exit_status.h"
#include "cli/info_command.h"
#include "cli/list_options.h"
#include "cli/palette_export_command.h"
#include "cli/palette_import_command.h"
#include "cli/render_command.h"
#include "cli/snap_command.h"
#include "util/file_io.h"

#include <CLI/CLI.hpp>

#include <array>
#include <new>

namespace cli {

namespace {

// Whatever went to standard output must have reached it; a closed or full output fails the run.
void CheckOutput(std::ostream& out) {
    out.flush();
    if (!out) {
        util::ThrowWriteError();
    }
}

int ExecuteChosen(const std::array<Command*, 9>& commands, const Context& context) {
    for (Command* command : commands) {
        if (!command->chosen()) {
            continue;
        }
        try {
            const int status = command->execute(context);
            CheckOutput(context.out);
            return status;
        } catch (const std::bad_alloc&) {
            PrintError(context.err, "Out of memory");
        } catch (const std::exception& e) {
            PrintError(context.err, e.what());
        }
        return ExitFailure;
    }
    return ExitUsage; // the parser insists on one command, so this is not reached
}

// The status after the help or the version was written to `out`.
int UsageTextWritten(std::ostream& out, std::ostream& err) {
    try {
        CheckOutput(out);
    } catch (const std::exception& e) {
        PrintError(err, e.what());
        return ExitFailure;
    }
    return ExitSuccess;
}

} // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const Environment& environment) {
    CLI::App app("Turns a BMP or PNG picture into an XML tile-map document.",
                 std::string(ProgramName));
    app.set_version_flag("--version", std::string(ProgramName) + " " + TILVRANE_VERSION);
    app.require_subcommand(1);
    // A path such as /maps/a.bmp is a path on every system, never an option.
    app.allow_windows_style_options(false);
    app.footer(WhereListsAre() +
               "\n\nExit status: 0 done, 1 failed or problems found, 2 wrong usage.");
    ConvertCommand convert(app);
    ColorsCommand colors(app);
    CheckCommand check(app);
    DecodeCommand decode(app);
    InfoCommand info(app);
    RenderCommand render(app);
    SnapCommand snap(app);
    CLI::App* palette =
        app.add_subcommand("palette", "Carry the table to paint programs and back as a palette");
    palette->require_subcommand(1);
    PaletteExportCommand paletteExport(*palette);
    PaletteImportCommand paletteImport(*palette);

    // Without a word the program says how it is used, as a wrong usage.
    if (args.empty()) {
        err << app.help();
        return ExitUsage;
    }
    try {
        // The parser takes the arguments last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return UsageTextWritten(out, err);
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << '\n';
        return UsageTextWritten(out, err);
    } catch (const CLI::ParseError& e) {
        // The parser only says that a command is missing when the first word is not one.
        const bool unknownCommand =
            app.get_subcommands().empty() && !args.empty() && !args.front().starts_with('-');
        PrintError(err, unknownCommand ? "'" + args.front() +
                                             "' is not a command; the commands are convert, "
                                             "colors, check, decode, info, render, snap and palette"
                                       : std::string(e.what()));
        err << "Run " << ProgramName << " --help for more information.\n";
        return ExitUsage;
    }
    return ExecuteChosen(
        {&convert, &colors, &check, &decode, &info, &render, &snap, &paletteExport, &paletteImport},
        {out, err, environment});
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return run(args, out, err, SystemEnvironment());
}

} // namespace cli
