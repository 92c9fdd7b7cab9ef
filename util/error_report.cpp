/*
 * Decides by the last byte, read unsigned so that non-ASCII endings gain a stop.
 */
#include "util/error_report.h"

namespace util {

std::string ErrorReportText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}

} // namespace util
