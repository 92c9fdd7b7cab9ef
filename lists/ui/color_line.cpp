/*
 * Parses a line as an integer and splits it into colour bytes, giving nothing on failure.
 */
#include "lists/ui/color_line.h"

#include "util/integer_text.h"

#include <stdexcept>

namespace lists {

std::optional<QColor> ColorOfLine(const QString& line) {
    try {
        const std::int32_t value = util::StrToInt(line.toLatin1().toStdString());
        if (value < 0 || value > 0xFFFFFF) {
            return std::nullopt;
        }
        // 255 gives pure red, 65280 green and 16711680 blue.
        return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

} // namespace lists
