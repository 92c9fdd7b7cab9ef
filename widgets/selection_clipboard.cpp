#include "widgets/selection_clipboard.h"

#include "widgets/qt_conversions.h"
#include "widgets/selection_mime_data.h"
#include "widgets/text_view.h"

#include <QGuiApplication>

namespace widgets {

bool CopySelection(const TextView& view, QClipboard::Mode mode) {
    if (!view.hasSelection()) {
        return true;
    }
    if (view.selectedSize() > TextView::MaxCopyBytes) {
        return false;
    }
    QGuiApplication::clipboard()->setText(Latin1Text(view.selectedText()), mode);
    return true;
}

void OfferSelection(TextView& view) {
    // A selection too large for the clipboard is simply not offered for pasting by the middle
    // button; only an explicit copy is told about it.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection() || !view.hasSelection() ||
        view.selectedSize() > TextView::MaxCopyBytes) {
        return;
    }
    clipboard->setMimeData(new SelectionMimeData(&view, view.offsetOf(view.selectionStart()),
                                                 view.offsetOf(view.selectionEnd())),
                           QClipboard::Selection);
}

} // namespace widgets
