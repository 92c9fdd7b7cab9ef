/*
 * Maps each kind of box to an icon and a set of buttons and shows it through the Dialogs seam,
 * under one shared caption and with no parent given.
 */
#include "widgets/show_box.h"

namespace widgets {

DialogAnswer ShowBox(Dialogs& dialogs, const QString& text, BoxKind kind) {
    switch (kind) {
    case BoxKind::Information:
        dialogs.message(nullptr, ShowBoxCaption, text, MessageIcon::Information,
                        MessageButtons::Ok);
        return DialogAnswer::Ok;
    case BoxKind::YesNo:
        return dialogs.message(nullptr, ShowBoxCaption, text, MessageIcon::Question,
                               MessageButtons::YesNo);
    case BoxKind::YesNoDefaultNo:
        return dialogs.message(nullptr, ShowBoxCaption, text, MessageIcon::Question,
                               MessageButtons::YesNoDefaultNo);
    case BoxKind::YesNoCancel:
        // Leaves the switch for the return below, so the function returns an answer on every path.
        break;
    }
    return dialogs.message(nullptr, ShowBoxCaption, text, MessageIcon::Question,
                           MessageButtons::YesNoCancel);
}

} // namespace widgets
