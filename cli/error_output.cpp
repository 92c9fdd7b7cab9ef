/*
 * Prints an error after the program's name, escaping control bytes once the message is worded, and
 * flushes the stream.
 */
#include "cli/error_output.h"

#include "cli/terminal_text.h"
#include "util/error_report.h"

#include <string>

namespace cli {

void PrintError(std::ostream& err, std::string_view message) {
    err << ProgramName << ": "
        << EscapeControlBytes(util::ErrorReportText(std::string(message)), LineFeeds::Kept) << '\n'
        << std::flush;
}

} // namespace cli
