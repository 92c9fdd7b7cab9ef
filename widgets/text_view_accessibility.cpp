/*
 * Builds the size-dependent description of a text view for assistive tools and sends them its
 * caret and selection changes. Both work in byte offsets narrowed to int, which is why the
 * description names a 2 GiB reach.
 */
#include "widgets/text_view_accessibility.h"

#include "widgets/qt_conversions.h"
#include "widgets/text_view.h"

#include <QAccessible>
#include <QCoreApplication>
#include <climits>

namespace widgets {

namespace {

QString Translated(const char* text) {
    return QCoreApplication::translate("widgets::TextView", text);
}

} // namespace

QString AccessibleTextDescription(std::uint64_t textSize) {
    // Assistive tools count in int offsets and get at most MaxCopyBytes of text an answer.
    constexpr std::uint64_t maxBytes = TextView::MaxCopyBytes;
    QString description = Translated("Read-only XML text");
    if (textSize > static_cast<std::uint64_t>(INT_MAX)) {
        // The shift rounds down to whole units of 1048576 bytes: 3221225472 bytes show as 3072.
        // The arguments fill the translated text before it is appended.
        description += Translated(" of %1 MB; assistive tools reach only its first 2 GiB, at most "
                                  "%2 MB at a time. Save File keeps the whole document.")
                           .arg(textSize >> 20)
                           .arg(maxBytes >> 20);
    } else if (textSize > maxBytes) {
        description += Translated(" of %1 MB; assistive tools get at most %2 MB of it at a time.")
                           .arg(textSize >> 20)
                           .arg(maxBytes >> 20);
    }
    return description;
}

void AnnounceCaret(TextView& view, bool hadSelection) {
    // Checked first, so that no offsets are computed when nobody listens.
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleTextCursorEvent caret(&view, ToInt(view.offsetOf(view.cursorPosition())));
    QAccessible::updateAccessibility(&caret);
    // A selection just cleared is reported too, or tools would keep the old one.
    if (hadSelection || view.hasSelection()) {
        QAccessibleTextSelectionEvent selection(&view, ToInt(view.offsetOf(view.selectionStart())),
                                                ToInt(view.offsetOf(view.selectionEnd())));
        QAccessible::updateAccessibility(&selection);
    }
}

} // namespace widgets
