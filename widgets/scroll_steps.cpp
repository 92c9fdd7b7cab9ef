/*
 * Makes a scroll bar's value the first line or column in sight, and moves it only when an index
 * lies outside the page.
 */
#include "widgets/scroll_steps.h"

#include "widgets/qt_conversions.h"

#include <QScrollBar>

namespace widgets {

void SetScrollSteps(QScrollBar& bar, std::size_t count, std::size_t page) {
    // Tested first because the unsigned difference would wrap when everything fits.
    bar.setRange(0, ToInt(count > page ? count - page : 0));
    bar.setPageStep(ToInt(page));
    bar.setSingleStep(1);
}

void ScrollIntoView(QScrollBar& bar, std::size_t index, std::size_t page) {
    const auto first = static_cast<std::size_t>(bar.value());
    if (index < first) {
        bar.setValue(ToInt(index));
    } else if (index >= first + page) {
        // Makes `index` the last one in sight: index 15 with a page of 10 gives 6, so 6 to 15
        // show.
        bar.setValue(ToInt(index - page + 1));
    }
}

} // namespace widgets
