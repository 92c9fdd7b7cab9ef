#pragma once

#include <vector>

class QWidget;

namespace widgets {

// Spreads the visible `controls` of `panel` evenly: orientation 0 stacks them in a column, 1 puts
// them in a row, each 4 pixels from the panel's edges and 6 apart; any other orientation leaves
// them where they are. Hidden controls keep their place and take none. The tab order of the
// visible ones follows the list.
void ArrangeControls(QWidget* panel, const std::vector<QWidget*>& controls, int orientation);

} // namespace widgets
