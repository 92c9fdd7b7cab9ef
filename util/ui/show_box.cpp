/*
 * Maps a number to a message box without a parent window: 0 informs, 1 asks yes or no, 2 also
 * offers cancel. For the questions the caller gets the dialog's own answer.
 */
#include "util/ui/show_box.h"

#include "widgets/dialogs.h"

namespace util {

int ShowBox(widgets::Dialogs& dialogs, const QString& text, int kind) {
    using widgets::MessageButtons;
    using widgets::MessageIcon;
    switch (kind) {
    case 0:
        dialogs.message(nullptr, ShowBoxCaption, text, MessageIcon::Information,
                        MessageButtons::Ok);
        return 0;
    case 1:
        return dialogs.message(nullptr, ShowBoxCaption, text, MessageIcon::Question,
                               MessageButtons::YesNo);
    case 2:
        return dialogs.message(nullptr, ShowBoxCaption, text, MessageIcon::Question,
                               MessageButtons::YesNoCancel);
    // An unknown kind shows nothing and gives the same 0 as the information box.
    default:
        return 0;
    }
}

} // namespace util
