#pragma once

#include "widgets/text_metrics.h"

#include <cstddef>

class QPainter;
class QPalette;

namespace widgets {

// Paints the gutter of a TextView from its left edge: `width` wide and `height` high, with the
// numbers of the lines from `firstLine` on, one a text line, up to the last of `lineCount`.
void PaintLineNumberGutter(QPainter& painter, const TextMetrics& metrics, const QPalette& colors,
                           int width, int height, std::size_t firstLine, std::size_t lineCount);

} // namespace widgets
