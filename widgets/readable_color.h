#pragma once

#include <QColor>

namespace widgets {

// The contrast ratio of two colours as WCAG defines it, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// `wanted`, or the nearest blend of it towards white or black that stands out from `background`
// by at least `ratio`; where no blend does, the one of the two ends that stands out more.
QColor ReadableOn(const QColor& wanted, const QColor& background, double ratio = 4.5);

} // namespace widgets
