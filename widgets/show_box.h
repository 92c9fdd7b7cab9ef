#pragma once

#include <QString>

namespace widgets {

class Dialogs;

inline constexpr const char* ShowBoxCaption = "Belmarra ";

// The program's own message box by kind: 0 information with OK (gives 0), 1 question with Yes and
// No (6 or 7), 2 question with Yes, No and Cancel (6, 7 or 2; closing it is Cancel). Any other
// kind shows nothing and gives 0.
int ShowBox(Dialogs& dialogs, const QString& text, int kind);

} // namespace widgets
