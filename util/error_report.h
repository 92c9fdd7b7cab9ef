#pragma once

#include <string>

namespace util {

// The text of the error box for a failure's message: a full stop is added when the message's last
// character sorts after the full stop, so "Stream read error" ends in one and "Done!" stays.
std::string ErrorReportText(std::string message);

} // namespace util
