/*
 * Runs util::ErrorReportText over a table of messages and compares which of them gain a closing
 * full stop.
 */
#include "util/error_report.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorReportText, AddsAFullStopAfterCharactersThatSortAfterIt) {
    // The last character decides: ')', '!' and '"' sort before '.' and stay, while '/', one code
    // above it, gets the stop.
    const std::pair<const char*, const char*> cases[] = {
        {"Stream read error", "Stream read error."},
        {"List index out of bounds (3)", "List index out of bounds (3)"},
        {"System Error.  Code: 12.", "System Error.  Code: 12."},
        {"Done!", "Done!"},
        {"Code 12", "Code 12."},
        {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
        {"quoted \"x\"", "quoted \"x\""},
        {"slash/", "slash/."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases) {
        EXPECT_EQ(util::ErrorReportText(message), shown) << message;
    }
}

} // namespace
