#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace lists {

// The colour a line of the colour list holds: an integer from 0 to 16777215, red in the low
// byte; nothing for any other line.
std::optional<QColor> ColorOfLine(const QString& line);

} // namespace lists
