#pragma once

#include "widgets/dialogs.h"

#include <QString>

namespace widgets {

inline constexpr const char* ShowBoxCaption = "Belmarra ";

// The kinds of the program's own message box.
enum class BoxKind {
    Information,    // OK
    YesNo,          // a question
    YesNoDefaultNo, // a question that Enter answers with No
    YesNoCancel,    // a question that closing the box answers with Cancel
};

// Shows the program's own message box of `kind` with `text`; gives the button that closed it.
DialogAnswer ShowBox(Dialogs& dialogs, const QString& text, BoxKind kind);

} // namespace widgets
