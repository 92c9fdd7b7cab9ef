#pragma once

#include <vector>

class QWidget;

namespace widgets {

// How ArrangeControls lines the controls up.
enum class Arrangement { Column, Row };

// Spreads the visible `controls` of `panel` evenly in a column or a row, each 4 pixels from the
// panel's edges and 6 apart. Hidden controls keep their place and take none. The tab order of the
// visible ones follows the list.
void ArrangeControls(QWidget* panel, const std::vector<QWidget*>& controls,
                     Arrangement arrangement);

} // namespace widgets
