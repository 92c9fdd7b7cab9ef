#include "widgets/show_box.h"

#include "widgets/dialogs.h"

namespace widgets {

int ShowBox(Dialogs& dialogs, const QString& text, int kind) {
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
    default:
        return 0;
    }
}

} // namespace widgets
