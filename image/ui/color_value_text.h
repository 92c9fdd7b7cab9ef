#pragma once

#include "image/color_value.h"

#include <QColor>
#include <QString>

namespace image {

// A colour as assistive tools read it out: "#RRGGBB, colour value N", the value as the colour
// list holds it (red in the low byte).
QString ColorValueText(ColorValue value);
QString ColorValueText(const QColor& color);

} // namespace image
