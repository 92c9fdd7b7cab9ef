#pragma once

#include <cstddef>

class QScrollBar;

namespace widgets {

// A scroll bar that counts lines or columns: `count` of them, of which `page` are in sight at a
// time, one a step.
void SetScrollSteps(QScrollBar& bar, std::size_t count, std::size_t page);

// Scrolls `bar` as little as it takes to bring line or column `index` in sight, where `page` of
// them are in sight at a time.
void ScrollIntoView(QScrollBar& bar, std::size_t index, std::size_t page);

} // namespace widgets
