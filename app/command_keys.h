#pragma once

#include <QKeySequence>
#include <QList>
#include <initializer_list>

class QPushButton;
class QWidget;

namespace app {

// Keys that press a button of the window: the button's own click, so a key does nothing while
// the button is disabled.
struct CommandKey {
    QPushButton* button;
    QList<QKeySequence> keys;
};

// Adds the keys to `window`, each sequence once: a sequence named twice (a platform's standard
// key that equals one given beside it) counts for the first button that names it.
void AddCommandKeys(QWidget* window, std::initializer_list<CommandKey> commands);

} // namespace app
